// The good-till-cancel store: any file content is loaded and written back;
// what it writes must load and write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/fuzz_workdir.h"
#include "support/gtc_files.h"
#include "support/scoped_workdir.h"

namespace {

using gtctest::kFile;

// Loads the file into an empty registry with a fresh store, then writes it back.
std::string loadAndWrite() {
    gtctest::startEmpty();
    gtctest::loadAndPersist();
    return testsupport::readFile(kFile).value_or("");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    testsupport::enterFuzzWorkDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    testsupport::writeFile(kFile, std::string(reinterpret_cast<const char*>(data), size));
    const std::string first = loadAndWrite();
    const std::string second = loadAndWrite();
    if (first != second) {
        std::fprintf(stderr, "the store's own file did not come back the same:\n[%s]\n[%s]\n", first.c_str(),
                     second.c_str());
        std::abort();
    }
    return 0;
}
