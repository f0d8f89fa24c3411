// Front numbers (OrderSysID, TradeID) as real fronts write them:
// right-aligned in twelve places, as "%12d" would, written into the record's
// field without the formatter or a string between: every order takes two.
#ifndef NUVTRADE_SIMFRONT_FRONT_NUMBER_H
#define NUVTRADE_SIMFRONT_FRONT_NUMBER_H

#include <cstddef>
#include <cstring>

namespace simfront {

template <std::size_t N>
void putFrontNumber(char (&field)[N], int number) {
    static_assert(N > 12, "twelve places and the NUL");
    char digits[12];
    char* at = digits + sizeof digits;
    unsigned magnitude = number < 0 ? 0u - unsigned(number) : unsigned(number);
    do {
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (number < 0) *--at = '-';
    std::size_t length = std::size_t(digits + sizeof digits - at);
    // INT_MIN takes eleven places: the text never outgrows twelve.
    std::memset(field, ' ', 12 - length);
    std::memcpy(field + 12 - length, at, length);
    field[12] = '\0';
}

}  // namespace simfront

#endif
