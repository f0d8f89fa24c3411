// The day's orders. A working order lives in a slot of its own (the record
// its notices carry, what it keeps frozen), where books and lists find it by
// its address; once it has finished (traded in full, cancelled) its record
// is the last order notice it sent, already kept in its investor's private
// flow, so the slot goes back to the pool for the next order and the order
// keeps only what actions and queries find it by. A long day then costs a
// few dozen bytes per finished order here, not a whole record.
#ifndef NUVTRADE_SIMFRONT_DAY_ORDERS_H
#define NUVTRADE_SIMFRONT_DAY_ORDERS_H

#include "simfront/instrument.h"
#include "simfront/order.h"
#include "simfront/stable_list.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace simfront {

struct Investor;

// An order as its session names it.
struct SessionOrderRef {
    const Investor* investor;
    int frontId;
    int sessionId;
    int64_t orderRef;
};

class DayOrders {
public:
    // What an order of the day keeps for good.
    struct Entry {
        Investor* owner = nullptr;
        int64_t orderRef = 0;  // OrderRef read as a number
        int32_t frontId = 0;
        int32_t sessionId = 0;
        // Working: its slot. Finished: the number of its last order notice
        // in its owner's private flow, which holds its record.
        uint32_t place = 0;
        uint32_t instrument : 31 = 0;  // in the engine's instruments
        uint32_t finished : 1 = 0;
    };

    explicit DayOrders(const std::vector<Instrument>& instruments) : instruments_(instruments) {}
    DayOrders(const DayOrders&) = delete;
    DayOrders& operator=(const DayOrders&) = delete;

    std::size_t size() const { return entries_.size(); }
    // The day's next order, in a slot that stays where it is while the
    // order works; its number is its place in the day. All but its record is
    // cleared (a reused slot's record is the last order's): write the record
    // whole, then admit it.
    SimOrder& next();
    // Files the made order under its session and reference, unless an order
    // of the day already has them (the first one is the one found).
    void admit(const SimOrder& order);
    // The order has sent its last notice, numbered `lastNotice` in its
    // owner's flow. Its slot is left as it is until the next order made
    // takes it: the steps still under way may read it, and books and lists
    // have let go of it by then.
    void finish(const SimOrder& order, int lastNotice);

    const Entry& entry(std::size_t number) const { return entries_[number]; }
    // The order's slot while it works; null once it has finished.
    SimOrder* working(std::size_t number) {
        const Entry& e = entries_[number];
        return e.finished ? nullptr : &slots_[e.place];
    }
    const SimOrder* working(std::size_t number) const {
        const Entry& e = entries_[number];
        return e.finished ? nullptr : &slots_[e.place];
    }
    const Instrument& instrumentOf(const Entry& e) const { return instruments_[e.instrument]; }
    // The number of the first order of the day named so, or -1.
    int64_t find(const SessionOrderRef& ref) const;

private:
    static std::size_t hashOf(const SessionOrderRef& ref);
    bool names(uint32_t number, const SessionOrderRef& ref) const;
    void grow();

    const std::vector<Instrument>& instruments_;
    StableList<Entry> entries_;
    // Slots of working orders, reused: a day needs as many as it has orders
    // working at once.
    StableList<SimOrder, 64> slots_;
    std::vector<uint32_t> freeSlots_;
    // Open addressing by session and reference: each cell an order's
    // number plus one, zero when empty; at most 7 in 10 cells taken.
    std::vector<uint32_t> cells_;
    std::size_t filed_ = 0;
};

}  // namespace simfront

#endif
