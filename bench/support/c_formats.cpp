#include "support/c_formats.h"

#include <cstdio>

namespace cformat {

std::string g(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    std::string out(text);
    const std::size_t e = out.find('e');
    if (e == std::string::npos) return out;
    // "e+06" -> "e+006": digits after the sign, padded to three.
    const std::size_t digits = e + 2;
    while (out.size() - digits < 3) out.insert(digits, "0");
    return out;
}

std::string d(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

std::string f(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace cformat
