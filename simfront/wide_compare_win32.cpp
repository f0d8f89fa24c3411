#include "simfront/wide_compare.h"

namespace simfront {

// Never on Windows: GCC for x64 Windows does not align the stack to 32
// bytes, so a 32-byte register it saves there may fault; 16 at a step is
// safe everywhere.
bool wideCompareRuns() { return false; }

}  // namespace simfront
