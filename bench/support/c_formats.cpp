/*
 * Formats numbers through snprintf into a local buffer and returns them as strings.
 */
#include "support/c_formats.h"

#include <cstdio>

namespace cformat {

std::string g(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    std::string out(text);
    const std::size_t e = out.find('e');
    // Plain decimals, inf and nan have no exponent to widen.
    if (e == std::string::npos) return out;
    // "e+06" -> "e+006": digits after the sign, padded to three.
    const std::size_t digits = e + 2;
    const std::size_t count = out.size() - digits;
    if (count >= 3) return out;
    return out.substr(0, digits) + std::string(3 - count, '0') + out.substr(digits);
}

std::string d(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

std::string f(double value) {
    // The largest double needs 309 digits before the point, so "%f" fits with room to spare.
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace cformat
