/*
 * Keeps resting orders in a queue per price, each side sorted best price first, and answers what
 * an incoming order would trade with. Queries read the side opposite to the incoming order, except
 * bestLevels, which reads the side it is asked for. Matching changes nothing here: the caller
 * fills the order and removes it.
 */
#include "simfront/book.h"

#include <algorithm>

namespace simfront {
namespace {

// The level is looked up by the order's current price, so priceTicks must not change while it
// rests. An emptied level is erased because bestMatch takes the front of the first queue without
// checking it.
template <class Side>
void removeFrom(Side& side, SimOrder* order) {
    auto level = side.find(order->priceTicks);
    if (level == side.end()) return;
    auto& queue = level->second;
    queue.erase(std::remove(queue.begin(), queue.end(), order), queue.end());
    if (queue.empty()) side.erase(level);
}

// Stopping at the first level that fails relies on the best-first sorting. With asks of 5 lots at
// 100, 3 at 101 and 4 at 103, a buy limited to 101 counts 8.
template <class Side, class Crosses>
int64_t volumeOf(const Side& side, Crosses crosses) {
    int64_t volume = 0;
    for (const auto& [ticks, queue] : side) {
        if (!crosses(ticks)) break;
        for (const SimOrder* order : queue) volume += order->remaining();
    }
    return volume;
}

template <class Side>
std::size_t levelsOf(const Side& side, OrderBook::Level* out, std::size_t count) {
    std::size_t n = 0;
    for (auto it = side.begin(); it != side.end() && n < count; ++it, ++n) {
        out[n].ticks = it->first;
        out[n].volume = 0;
        for (const SimOrder* order : it->second) out[n].volume += order->remaining();
    }
    return n;
}

}  // namespace

// Entries of out past the returned count are left as they were.
std::size_t OrderBook::bestLevels(char direction, Level* out, std::size_t count) const {
    if (!sides_) return 0;
    return direction == THOST_FTDC_D_Buy ? levelsOf(sides_->bids, out, count) : levelsOf(sides_->asks, out, count);
}

void OrderBook::add(SimOrder* order) {
    if (!sides_) sides_ = std::make_unique<Sides>();
    if (order->record.Direction == THOST_FTDC_D_Buy)
        sides_->bids[order->priceTicks].push_back(order);
    else
        sides_->asks[order->priceTicks].push_back(order);
}

// Direction picks the side, as in add, so it too must stay unchanged while the order rests.
void OrderBook::remove(SimOrder* order) {
    if (!sides_) return;
    if (order->record.Direction == THOST_FTDC_D_Buy)
        removeFrom(sides_->bids, order);
    else
        removeFrom(sides_->asks, order);
}

// A price equal to the limit crosses: a buy at 100 meets an ask at 100, but not one at 101.
SimOrder* OrderBook::bestMatch(char direction, int64_t limitTicks) const {
    if (!sides_) return nullptr;
    const auto& bids = sides_->bids;
    const auto& asks = sides_->asks;
    if (direction == THOST_FTDC_D_Buy) {
        if (asks.empty() || asks.begin()->first > limitTicks) return nullptr;
        return asks.begin()->second.front();
    }
    if (bids.empty() || bids.begin()->first < limitTicks) return nullptr;
    return bids.begin()->second.front();
}

int64_t OrderBook::volumeWithin(char direction, int64_t limitTicks) const {
    if (!sides_) return 0;
    if (direction == THOST_FTDC_D_Buy)
        return volumeOf(sides_->asks, [&](int64_t ticks) { return ticks <= limitTicks; });
    return volumeOf(sides_->bids, [&](int64_t ticks) { return ticks >= limitTicks; });
}

}  // namespace simfront
