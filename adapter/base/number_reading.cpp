#include "base/number_reading.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr long long kMin = std::numeric_limits<int32_t>::min();
constexpr long long kMax = std::numeric_limits<int32_t>::max();
// Past this magnitude a number is out of the 32-bit range whatever follows.
constexpr long long kBeyond = kMax + 2;

// White space as the C library's isspace() knows it in the "C" locale.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipBlanks(const char* text) {
    while (isBlank(*text)) ++text;
    return text;
}

// What strtoll reads from text, with its magnitude capped at kBeyond: enough
// to tell every 32-bit value from one beyond the range, with no overflow.
long long readCapped(const char* text) {
    const char* p = skipBlanks(text);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long magnitude = 0;
    for (; isDigit(*p); ++p) {
        if (magnitude < kBeyond) magnitude = magnitude * 10 + (*p - '0');
    }
    if (magnitude > kBeyond) magnitude = kBeyond;
    return negative ? -magnitude : magnitude;
}

}  // namespace

int32_t readWhole(const char* field) {
    const long long value = readCapped(field);
    return static_cast<int32_t>(value < kMin ? kMin : value > kMax ? kMax : value);
}

// from_chars reads what strtod reads for a plain decimal number, correctly
// rounded in both, without the locale lookup. It takes no '+' and no hex,
// infinity or NaN forms the way strtod does: those, and any number it cannot
// give (out of range), go to strtod itself.
double readPrice(const char* field) {
    const char* p = skipBlanks(field);
    const char* number = *p == '+' ? p + 1 : p;
    const char* digits = *number == '-' && p == number ? number + 1 : number;
    const bool plainDecimal = isDigit(digits[0]) || (digits[0] == '.' && isDigit(digits[1]));
    const bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (!plainDecimal || hex) return std::strtod(field, nullptr);
    double value = 0.0;
    const char* end = number + std::strlen(number);
    if (std::from_chars(number, end, value, std::chars_format::general).ec != std::errc()) {
        return std::strtod(field, nullptr);
    }
    return value;
}

bool wholeFits32(const char* field) {
    const long long value = readCapped(field);
    return value >= kMin && value <= kMax;
}

int32_t readOrderNumber(const char* orderRef) {
    const long long value = readCapped(orderRef);
    return value < kMin || value > kMax ? 0 : static_cast<int32_t>(value);
}
