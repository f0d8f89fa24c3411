// The one reader of the numbers in host text: command fields, order
// references and the good-till-cancel key.
//
// The readings are the C library's (atoi, atol, atof): leading white space
// skipped, an optional sign, then digits (for prices also a point and an
// exponent); reading stops at the first character that does not fit, and a
// field without a number reads as 0. The checks below tell a field that is
// one whole number of its kind from one that only begins with it.
#ifndef NUVTRADE_BASE_NUMBER_READING_H
#define NUVTRADE_BASE_NUMBER_READING_H

#include <cstdint>

// As atoi and atol, except that a number beyond the 32-bit range reads as the
// nearest 32-bit value instead of being undefined.
int32_t readWhole(const char* field);

// True when the number readWhole() reads from field lies in the 32-bit range
// (a field without a number reads 0, which does).
bool wholeFits32(const char* field);

// As atof.
double readPrice(const char* field);

// An order reference read as a number, as atoi reads it; 0 when it holds no
// number or one that does not fit 32 bits.
int32_t readOrderNumber(const char* orderRef);

// What a field of a number holds as a whole, after its leading white space.
enum class NumberShape {
    NotANumber,    // no digit where the number starts, e.g. "abc" or ""
    Trailing,      // a number followed by other characters, e.g. "74500abc"
    Whole,         // digits alone, e.g. "2" or "-2"
    ZeroFraction,  // digits and a fraction of zeros, e.g. "2.0" or "2."
    Fraction,      // digits and a fraction, e.g. "2.9" or ".5"
    Exponent,      // a decimal with an exponent, e.g. "1e3"
};

// The shape of the whole field, sign and leading white space allowed.
NumberShape shapeOf(const char* field);

#endif
