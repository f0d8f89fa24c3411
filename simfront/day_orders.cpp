/*
 * Numbers the day's orders, lends slots to those still working and finds orders by session and
 * reference. An order passes through next, then admit, then finish; its entry stays for good while
 * its slot returns to freeSlots_. The hash table in cells_ holds only order numbers, so a lookup
 * compares against the entries themselves.
 */
#include "simfront/day_orders.h"

#include <functional>

namespace simfront {

SimOrder& DayOrders::next() {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        // The record is written whole as the order is made (newOrderRecord):
        // only what is kept beside it is cleared, not its 600 bytes twice.
        static_cast<OrderKeeping&>(slots_[slot]) = OrderKeeping{};
    } else {
        slot = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    SimOrder& order = slots_[slot];
    // Taken before the entry is added, so the number is the entry's index: the first order is 0.
    order.number = uint32_t(entries_.size());
    order.slot = slot;
    Entry& e = entries_.emplace_back();
    e.place = slot;
    return order;
}

void DayOrders::admit(const SimOrder& order) {
    Entry& e = entries_[order.number];
    e.owner = order.owner;
    e.orderRef = order.orderRefNumber;
    e.frontId = order.record.FrontID;
    e.sessionId = order.record.SessionID;
    // The index comes from the address, so order.instrument must point into instruments_ itself,
    // not at a copy.
    e.instrument = uint32_t(order.instrument - instruments_.data()) & 0x7fffffffu;
    // Grows ahead of filing: 64 cells take 44 orders and the 45th doubles them. The empty cells
    // left over are what end the probing loops.
    if ((filed_ + 1) * 10 > cells_.size() * 7) grow();
    const SessionOrderRef ref{e.owner, e.frontId, e.sessionId, e.orderRef};
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t at = hashOf(ref) & mask;; at = (at + 1) & mask) {
        if (cells_[at] == 0) {
            cells_[at] = order.number + 1;
            ++filed_;
            return;
        }
        if (names(cells_[at] - 1, ref)) return;  // an earlier order has them
    }
}

void DayOrders::finish(const SimOrder& order, int lastNotice) {
    Entry& e = entries_[order.number];
    // A second call would free the slot twice and take a notice number for a slot.
    if (e.finished) return;
    // The slot must be freed before `place` is overwritten with the notice number.
    freeSlots_.push_back(e.place);
    e.place = uint32_t(lastNotice);
    e.finished = 1;
}

int64_t DayOrders::find(const SessionOrderRef& ref) const {
    // Without cells the mask would wrap around and the loop would read past the vector.
    if (cells_.empty()) return -1;
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t at = hashOf(ref) & mask; cells_[at] != 0; at = (at + 1) & mask)
        if (names(cells_[at] - 1, ref)) return int64_t(cells_[at] - 1);
    return -1;
}

std::size_t DayOrders::hashOf(const SessionOrderRef& ref) {
    uint64_t h = uint64_t(std::hash<const void*>{}(ref.investor));
    for (uint64_t part : {uint64_t(uint32_t(ref.frontId)), uint64_t(uint32_t(ref.sessionId)), uint64_t(ref.orderRef)})
        h = (h ^ part) * 0x9e3779b97f4a7c15ULL;  // each part spread over the high bits
    // The mask keeps only low bits, so the high ones are folded down into them.
    return std::size_t(h ^ (h >> 29));
}

bool DayOrders::names(uint32_t number, const SessionOrderRef& ref) const {
    const Entry& e = entries_[number];
    return e.orderRef == ref.orderRef && e.sessionId == ref.sessionId && e.frontId == ref.frontId &&
           e.owner == ref.investor;
}

void DayOrders::grow() {
    std::vector<uint32_t> old = std::move(cells_);
    // The size stays a power of two, which lets size - 1 serve as the mask.
    cells_.assign(old.empty() ? 64 : old.size() * 2, 0);
    const std::size_t mask = cells_.size() - 1;
    for (uint32_t cell : old) {
        if (cell == 0) continue;
        const Entry& e = entries_[cell - 1];
        std::size_t at = hashOf({e.owner, e.frontId, e.sessionId, e.orderRef}) & mask;
        while (cells_[at] != 0) at = (at + 1) & mask;
        cells_[at] = cell;
    }
}

}  // namespace simfront
