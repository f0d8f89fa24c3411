// A price-time priority order book for one instrument, shared by every session
// of the front. The book holds pointers; the engine owns the orders.
#ifndef NUVTRADE_SIMFRONT_BOOK_H
#define NUVTRADE_SIMFRONT_BOOK_H

#include "simfront/order.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

namespace simfront {

class OrderBook {
public:
    // Rests the order at its price behind the orders already there.
    void add(SimOrder* order);
    // Takes the order out of the book; nothing happens when it is not in it.
    void remove(SimOrder* order);
    // The first resting order that an order of `direction` limited to
    // `limitTicks` trades with; null when none crosses.
    SimOrder* bestMatch(char direction, int64_t limitTicks) const;
    // Lots resting that an order of `direction` limited to `limitTicks` reaches.
    int64_t volumeWithin(char direction, int64_t limitTicks) const;
    bool empty() const { return bids_.empty() && asks_.empty(); }

private:
    using Level = std::deque<SimOrder*>;
    std::map<int64_t, Level, std::greater<int64_t>> bids_;  // best (highest) first
    std::map<int64_t, Level> asks_;                         // best (lowest) first
};

}  // namespace simfront

#endif
