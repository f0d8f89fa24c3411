// The contracts file reader on any file content, then split on any text and
// delimiter: with an empty substitute the pieces joined by the delimiter must
// give the text back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "refdata/code_map.h"
#include "refdata/contracts_file.h"
#include "support/fuzz_workdir.h"
#include "support/scoped_workdir.h"

namespace {

void readContracts(const std::string& content) {
    testsupport::writeFile("config/NUVContracts.cfg", content);
    loadContracts();
    releaseCodeMap();
}

// Input: one byte n, then a delimiter of n % 4 bytes, then the text.
void splitText(const std::string& input) {
    if (input.empty()) return;
    const std::size_t n = static_cast<unsigned char>(input[0]) % 4;
    if (input.size() < 1 + n) return;
    const std::string delimit = input.substr(1, n);
    const std::string src = input.substr(1 + n);
    std::vector<std::string> pieces;
    try {
        pieces = split(src, delimit, "");
    } catch (const char*) {
        if (!src.empty() && !delimit.empty()) std::abort();  // refused a text it must split
        return;
    }
    if (src.empty() || delimit.empty()) std::abort();  // accepted a text it must refuse
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) joined += (i == 0 ? "" : delimit) + pieces[i];
    if (joined != src) {
        std::fprintf(stderr, "split lost text: [%s] by [%s]\n", src.c_str(), delimit.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    testsupport::enterFuzzWorkDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    readContracts(input);
    splitText(input);
    return 0;
}
