// The one reader of the numbers in host text: command fields, order
// references and the good-till-cancel key.
//
// The readings are the C library's (atoi, atol, atof): leading white space
// skipped, an optional sign, then digits (for prices also a point and an
// exponent); reading stops at the first character that does not fit, and a
// field without a number reads as 0. Nothing is refused: a field "5 " reads
// 5 and "3500.5abc" reads 3500.5, as the host's commands have always been
// read. The process's LC_NUMERIC does not change how a decimal is read.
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

#endif
