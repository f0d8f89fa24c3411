#include "base/number_format.h"

#include <charconv>
#include <cmath>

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

// Writes the digits of m (below 10^6) with a point before its last `decimals`
// digits and returns the length: "52300", "52300.5", "0.0025".
std::size_t writeScaled(char* out, uint64_t m, int decimals) {
    char digits[8];
    int n = 0;
    for (; m != 0 || n <= decimals; m /= 10) digits[n++] = static_cast<char>('0' + m % 10);
    std::size_t len = 0;
    while (n > decimals) out[len++] = digits[--n];
    if (decimals > 0) out[len++] = '.';
    while (n > 0) out[len++] = digits[--n];
    return len;
}

// "%g" for a price that is a decimal of at most six significant digits and
// at most six decimals, from 1e-4 to below 1e6: nearly every price there is.
// The decimal D = m / 10^k is found when m / 10^k, correctly rounded, gives
// back value. Then value is the double nearest D, far nearer than half a
// sixth digit, so "%g" (rounding to six digits) writes D itself, in fixed
// form, without trailing zeros (k is the smallest that works). Returns 0 for
// any other value.
std::size_t formatShortDecimal(char* out, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e6)) return 0;  // NaN too
    std::size_t sign = 0;
    if (std::signbit(value)) out[sign++] = '-';
    if (magnitude == 0.0) {
        out[sign] = '0';
        return sign + 1;
    }
    if (magnitude < 1e-4) return 0;
    double scale = 1.0;
    for (int k = 0; k <= 6; ++k, scale *= 10.0) {
        // Rounded to the nearest whole number inline (below 1e12, so it fits);
        // how a tie goes does not matter, the test below decides.
        const double m = static_cast<double>(static_cast<int64_t>(magnitude * scale + 0.5));
        if (m >= 1e6) return 0;  // seven digits or more
        if (m / scale == magnitude) return sign + writeScaled(out + sign, static_cast<uint64_t>(m), k);
    }
    return 0;
}

}  // namespace

std::size_t formatPrice(char* out, double value) {
    if (const std::size_t n = formatShortDecimal(out, value)) return n;
    // to_chars with a precision writes what printf writes for "%.6g", which is "%g".
    const std::to_chars_result r = std::to_chars(out, out + kPriceChars, value, std::chars_format::general, 6);
    return widenExponent(out, static_cast<std::size_t>(r.ptr - out));
}
