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

// A front number that counts up from a first one (0 or more), kept as its
// text as well: each order's numbers are the last one's plus one, and adding
// one to the text costs a digit or two instead of writing all of it out.
class FrontCounter {
public:
    explicit FrontCounter(int first) : value_(first) { putFrontNumber(text_, first); }

    // The number the next take() gives.
    int value() const { return value_; }
    // Writes the number into the field as putFrontNumber does, and counts on.
    template <std::size_t N>
    void take(char (&field)[N]) {
        static_assert(N > 12, "twelve places and the NUL");
        std::memcpy(field, text_, 13);
        ++value_;
        for (char* at = text_ + 11;; --at) {
            if (*at == ' ') {  // one place more: "  99" becomes " 100"
                *at = '1';
                return;
            }
            if (*at != '9') {
                ++*at;
                return;
            }
            *at = '0';
        }
    }

private:
    int value_;
    char text_[13];
};

}  // namespace simfront

#endif
