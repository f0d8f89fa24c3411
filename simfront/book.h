// A price-time priority order book for one instrument, shared by every session
// of the front. The book holds pointers; the engine owns the orders. Its
// sides are made with its first order: most instruments of a large front
// never get one, and an empty book is a pointer.
#ifndef NUVTRADE_SIMFRONT_BOOK_H
#define NUVTRADE_SIMFRONT_BOOK_H

#include "simfront/order.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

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
    bool empty() const { return !sides_ || (sides_->bids.empty() && sides_->asks.empty()); }
    // The best `count` price levels of the buy side (`direction` Buy) or the
    // sell side, best first, with the lots resting at each; returns how many
    // levels there are, at most `count`.
    struct Level {
        int64_t ticks = 0;
        int64_t volume = 0;
    };
    std::size_t bestLevels(char direction, Level* out, std::size_t count) const;

private:
    using Queue = std::deque<SimOrder*>;
    struct Sides {
        std::map<int64_t, Queue, std::greater<int64_t>> bids;  // best (highest) first
        std::map<int64_t, Queue> asks;                         // best (lowest) first
    };
    std::unique_ptr<Sides> sides_;
};

}  // namespace simfront

#endif
