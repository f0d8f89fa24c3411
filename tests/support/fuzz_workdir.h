// The working directory every fuzzer of the adapter runs in: one folder of
// its own for the whole run, in memory where it can be (the store flushes
// every file it writes), removed at exit; a crash keeps it for a look.
#ifndef NUVTRADE_TESTS_SUPPORT_FUZZ_WORKDIR_H
#define NUVTRADE_TESTS_SUPPORT_FUZZ_WORKDIR_H

#include "support/scoped_workdir.h"

namespace testsupport {

// Made and entered at the first call; later calls do nothing.
inline void enterFuzzWorkDir() { static ScopedWorkDir workDir("nuvtrade-fuzz", {.inMemory = true}); }

}  // namespace testsupport

#endif
