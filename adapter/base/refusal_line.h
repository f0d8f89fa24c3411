// The one shape of the log line that tells why a host call was refused:
// "<operation>: <problem>; refused", e.g. "placeOrder: host contract code
// 'SQ-zz9999' is not mapped to an instrument; refused".
#ifndef NUVTRADE_BASE_REFUSAL_LINE_H
#define NUVTRADE_BASE_REFUSAL_LINE_H

#include <cstdarg>
#include <cstddef>

#include "base/printf_format.h"

struct RefusalLine {
    // Room for an operation name, a problem with host values cut at 40 bytes
    // each (at most two per problem) and the ending.
    char text[256] = {};
};

// Writes the line for operation with the problem given as printf would write
// it. A problem too long for the line is cut, the ending kept.
NUVTRADE_PRINTF_FORMAT(3, 4)
void formatRefusal(RefusalLine& line, const char* operation, const char* problemFormat, ...);
// The same with the problem's arguments as a va_list.
NUVTRADE_PRINTF_FORMAT(3, 0)
void vformatRefusal(RefusalLine& line, const char* operation, const char* problemFormat, va_list args);

// Writes the line for operation and logs it at level 2. The problem names
// what was refused, never a value the host gave: that may be a password.
NUVTRADE_PRINTF_FORMAT(2, 3) void logRefusal(const char* operation, const char* problemFormat, ...);

#endif
