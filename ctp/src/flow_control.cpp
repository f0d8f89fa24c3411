/*
 * Counts by whole clock seconds, not a sliding window: with queryRate 1, queries at 1999 ms and
 * 2000 ms both pass if the first has ended. A refused request uses up no place.
 */
#include "flow_control.h"

namespace nuvtrade {

int FlowControl::admitQuery(int64_t nowMs) {
    if (queryInFlight_) return -2;
    int64_t second = nowMs / 1000;
    if (second != querySecond_) {
        querySecond_ = second;
        queriesInSecond_ = 0;
    }
    if (queriesInSecond_ >= limits_.queryRate) return -3;
    ++queriesInSecond_;
    queryInFlight_ = true;
    return 0;
}

bool FlowControl::admitOrder(int64_t nowMs) {
    int64_t second = nowMs / 1000;
    if (second != orderSecond_) {
        orderSecond_ = second;
        ordersInSecond_ = 0;
    }
    if (ordersInSecond_ >= limits_.orderRate) return false;
    ++ordersInSecond_;
    return true;
}

}  // namespace nuvtrade
