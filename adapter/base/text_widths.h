// The longest text of each kind of value the adapter writes into a fixed
// buffer: the terms of the size proofs beside those buffers.
#ifndef NUVTRADE_BASE_TEXT_WIDTHS_H
#define NUVTRADE_BASE_TEXT_WIDTHS_H

#include <cfloat>
#include <cstddef>

// A record text field of N bytes gives at most N characters: one that lacks
// its NUL is read up to its width. So a proof counts sizeof(field) for it.

// "%d" of a 32-bit value: "-2147483648".
inline constexpr std::size_t kLongestWhole = 11;

// "%g" of a double: six significant digits, so the exponent form is longest:
// sign, digit, point, five digits, 'e', exponent sign, three exponent digits
// ("-1.79769e+308"). The fixed form stays shorter ("-0.000123457", 12), and
// so do "-inf" and "-nan".
inline constexpr std::size_t kLongestG = 1 + 1 + 1 + 5 + 1 + 1 + 3;

// "%f" of a double: sign, the integer digits of the largest double
// (DBL_MAX_10_EXP + 1), point, six decimals.
inline constexpr std::size_t kLongestF = 1 + (DBL_MAX_10_EXP + 1) + 1 + 6;

// A one-byte code written as that byte.
inline constexpr std::size_t kCodeChars = 1;

#endif
