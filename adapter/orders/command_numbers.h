// Reading the numbers of a command field the way the C library's atoi and
// atof read them: leading white space skipped, an optional sign, digits (for
// prices also a point and an exponent), reading stops at the first character
// that does not fit, and a field without a number reads as 0.
#ifndef NUVTRADE_ORDERS_COMMAND_NUMBERS_H
#define NUVTRADE_ORDERS_COMMAND_NUMBERS_H

#include <cstdint>

// As atoi, except that a number beyond the 32-bit range reads as the nearest
// 32-bit value instead of being undefined.
int32_t readWhole(const char* field);

// As atof.
double readPrice(const char* field);

// An order reference read as a number, as atoi reads it; 0 when it holds no
// number or one that does not fit 32 bits.
int32_t readOrderNumber(const char* orderRef);

#endif
