// The host layout's number formats: volumes as "%d", prices as "%g" with the
// exponent written with a sign and at least three digits ('1.23457e+006'), as
// the host's platform C library writes it.
#ifndef NUVTRADE_BASE_NUMBER_FORMAT_H
#define NUVTRADE_BASE_NUMBER_FORMAT_H

#include <cstddef>
#include <cstdint>

#include "base/text_widths.h"

inline constexpr std::size_t kWholeChars = 12;  // "-2147483648"
inline constexpr std::size_t kPriceChars = 32;  // "-1.79769e+308" and room to spare
static_assert(kWholeChars > kLongestWhole);
// to_chars writes at most kLongestG characters with an exponent of two or
// three digits; widening a two-digit one adds a digit within that length.
static_assert(kPriceChars > kLongestG);

// Writes value as "%d" does into out (kWholeChars bytes, no NUL); returns the length.
std::size_t formatWhole(char* out, int32_t value);

// Writes value as "%g" does (six significant digits, trailing zeros dropped,
// exponent form below 1e-4 and from 1e6 on), except that an exponent has at
// least three digits: 1234567.0 gives '1.23457e+006', 1e-5 gives '1e-005'.
// Infinities and NaNs read "inf", "-inf", "nan", "-nan". out holds kPriceChars
// bytes; no NUL is written. Returns the length.
std::size_t formatPrice(char* out, double value);

#endif
