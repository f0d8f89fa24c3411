// The order reference inside a command's local system code (field 1): every
// character after the first, whatever the first is.
#ifndef NUVTRADE_ORDERS_ORDER_REFERENCE_H
#define NUVTRADE_ORDERS_ORDER_REFERENCE_H

#include <cstring>

// The longest reference the front's OrderRef holds.
inline constexpr std::size_t kOrderRefChars = 12;

// The reference behind the marker; an empty local system code has none and
// gives "" (never the text after the field).
inline const char* orderReference(const char* localSystemCode) {
    return localSystemCode[0] == '\0' ? localSystemCode : localSystemCode + 1;
}

// Writes ref right-aligned into the 12 characters of orderRef, filled with '0'
// on the left, and a NUL as the 13th byte. ref holds at most 12 characters.
inline void alignOrderReference(char (&orderRef)[kOrderRefChars + 1], const char* ref) {
    const std::size_t n = std::strlen(ref);
    std::memset(orderRef, '0', kOrderRefChars);
    std::memcpy(orderRef + kOrderRefChars - n, ref, n);
    orderRef[kOrderRefChars] = '\0';
}

#endif
