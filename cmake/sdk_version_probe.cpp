// Run at configure time against a trader API SDK folder: prints the SDK
// library's GetApiVersion text as a C++ string literal (bytes outside
// printable ASCII, quotes and backslashes as octal escapes), for the adapter
// to compare with the library it finds at start.
#include <cstdio>

#include "ThostFtdcTraderApi.h"

int main() {
    const char* version = CThostFtdcTraderApi::GetApiVersion();
    if (version == nullptr) return 1;
    std::putchar('"');
    for (const char* c = version; *c != '\0'; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\' && byte != '?') {
            std::putchar(byte);
        } else {
            std::printf("\\%03o", byte);
        }
    }
    std::putchar('"');
    return 0;
}
