// The client's request flow control, as the trader API applies it: one query
// in flight at a time (-2 for another), at most `queryRate` queries in one
// clock second (-3 beyond), and at most `orderRate` order requests in one
// clock second, the rest waiting for the next second. Not thread-safe: the
// client calls it under its own lock.
#ifndef NUVTRADE_CTP_FLOW_CONTROL_H
#define NUVTRADE_CTP_FLOW_CONTROL_H

#include "front_link.h"

#include <cstdint>

namespace nuvtrade {

class FlowControl {
public:
    void setLimits(const FlowLimits& limits) { limits_ = limits; }
    // 0 when the query may go out now (it is then in flight), -2 or -3.
    int admitQuery(int64_t nowMs);
    // The last answer of the query in flight has arrived, or the link closed.
    void queryEnded() { queryInFlight_ = false; }
    // True when an order request may go out now; it is then counted.
    bool admitOrder(int64_t nowMs);
    // The moment the next order request may go out: the next clock second.
    int64_t nextOrderSlotMs(int64_t nowMs) const { return (nowMs / 1000 + 1) * 1000; }

private:
    FlowLimits limits_;
    bool queryInFlight_ = false;
    int64_t querySecond_ = -1;
    int queriesInSecond_ = 0;
    int64_t orderSecond_ = -1;
    int ordersInSecond_ = 0;
};

}  // namespace nuvtrade

#endif
