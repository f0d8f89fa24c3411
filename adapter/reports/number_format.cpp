#include "reports/number_format.h"

#include <charconv>

std::size_t formatWhole(char* out, int32_t value) {
    return static_cast<std::size_t>(std::to_chars(out, out + kWholeChars, value).ptr - out);
}

namespace {

// Widens the exponent of text[0, len) to three digits in place; returns the new length.
std::size_t widenExponent(char* out, std::size_t len) {
    std::size_t e = 0;
    while (e < len && out[e] != 'e') ++e;
    if (e == len) return len;
    const std::size_t digits = len - (e + 2);  // after 'e' and its sign
    if (digits >= 3) return len;
    const std::size_t pad = 3 - digits;
    for (std::size_t i = len; i-- > e + 2;) out[i + pad] = out[i];
    for (std::size_t i = 0; i < pad; ++i) out[e + 2 + i] = '0';
    return len + pad;
}

}  // namespace

std::size_t formatPrice(char* out, double value) {
    // to_chars with a precision writes what printf writes for "%.6g", which is "%g".
    const std::to_chars_result r = std::to_chars(out, out + kPriceChars, value, std::chars_format::general, 6);
    return widenExponent(out, static_cast<std::size_t>(r.ptr - out));
}
