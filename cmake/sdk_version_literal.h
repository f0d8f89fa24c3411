// Prints a trader API library's GetApiVersion text as a C++ string literal
// (bytes outside printable ASCII, quotes, backslashes and question marks as
// octal escapes), the way the configure probes hand it to the adapter's
// generated identity. 1 when there is no text.
#ifndef NUVTRADE_SDK_VERSION_LITERAL_H
#define NUVTRADE_SDK_VERSION_LITERAL_H

#include <cstdio>

inline int printVersionLiteral(const char* version) {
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

#endif
