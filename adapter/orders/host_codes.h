// The host's code characters of a new order as the front's codes. Each
// conversion reads the first character of its field and passes a character it
// does not know through unchanged.
#ifndef NUVTRADE_ORDERS_HOST_CODES_H
#define NUVTRADE_ORDERS_HOST_CODES_H

// Limit '1' -> '2' (limit price), market '2' -> '1' (any price); best price
// '3' stays '3'.
inline char frontPriceType(char host) { return host == '1' ? '2' : host == '2' ? '1' : host; }
// Buy '1' -> '0', sell '2' -> '1'.
inline char frontDirection(char host) { return host == '1' ? '0' : host == '2' ? '1' : host; }
// Open '1' -> '0', close '2' -> '1'.
inline char frontOffset(char host) { return host == '1' ? '0' : host == '2' ? '1' : host; }
// For the day '1' -> '3', good till cancelled '2' -> '5'.
inline char frontTimeCondition(char host) { return host == '1' ? '3' : host == '2' ? '5' : host; }

#endif
