// An order on the simulated front while it works (and the market maker's
// quotes): the record its notices carry and what the front keeps beside it.
// A finished order's slot serves the next order (see day_orders.h).
#ifndef NUVTRADE_SIMFRONT_ORDER_H
#define NUVTRADE_SIMFRONT_ORDER_H

#include "ThostFtdcUserApiStruct.h"

#include <cstdint>

namespace simfront {

struct Instrument;
struct Investor;

// What the front keeps beside an order's record.
struct OrderKeeping {
    const Instrument* instrument = nullptr;
    Investor* owner = nullptr;       // null for the market maker's quotes
    int64_t orderRefNumber = 0;      // OrderRef read as a number
    int64_t priceTicks = 0;          // limit price in ticks: the book's key
    bool waitingTouch = false;       // a touch order whose StopPrice is not reached yet
    bool immediateOrCancel = false;  // what cannot trade at once is cancelled
    // Open orders: what stays frozen per lot not yet traded.
    double frozenMarginPerLot = 0;
    double frozenCommissionPerLot = 0;
    // Close orders: lots frozen in yesterday's and today's positions.
    int frozenYesterday = 0;
    int frozenToday = 0;
    // Where the day's orders keep it: its place in the day (its OrderSysID
    // less the first one) and the slot it works in.
    uint32_t number = 0;
    uint32_t slot = 0;
};

struct SimOrder : OrderKeeping {
    CThostFtdcOrderField record = {};  // the state the last notice carried

    bool isOpen() const { return record.CombOffsetFlag[0] == THOST_FTDC_OF_Open; }
    int remaining() const { return record.VolumeTotal; }
    bool isLiquidity() const { return owner == nullptr; }
    // Still working: it may trade or be cancelled.
    bool isActive() const {
        char s = record.OrderStatus;
        return s == THOST_FTDC_OST_Unknown || s == THOST_FTDC_OST_NoTradeQueueing ||
               s == THOST_FTDC_OST_PartTradedQueueing || s == THOST_FTDC_OST_NotTouched;
    }
};

}  // namespace simfront

#endif
