// The front's character codes as the host writes them. Every mapping passes a
// character it does not know through unchanged.
#ifndef NUVTRADE_REPORTS_VALUE_MAPPING_H
#define NUVTRADE_REPORTS_VALUE_MAPPING_H

// Buy '0' -> '1', sell '1' -> '2'.
inline char hostDirection(char front) { return front == '0' ? '1' : front == '1' ? '2' : front; }
// Open '0' -> '1', close '1' -> '2' (CombOffsetFlag's first character or OffsetFlag).
inline char hostOffset(char front) { return front == '0' ? '1' : front == '1' ? '2' : front; }
// Limit price '2' -> '1', any price '1' -> '2'.
inline char hostPriceType(char front) { return front == '2' ? '1' : front == '1' ? '2' : front; }
// Good for the day '3' -> '1', good till cancelled '5' -> '2'.
inline char hostTimeCondition(char front) { return front == '3' ? '1' : front == '5' ? '2' : front; }

#endif
