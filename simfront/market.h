// One instrument's market on the front: its book, last price, the market
// maker's two quotes and the touch orders waiting for the last price.
#ifndef NUVTRADE_SIMFRONT_MARKET_H
#define NUVTRADE_SIMFRONT_MARKET_H

#include "simfront/book.h"
#include "simfront/instrument.h"

#include <vector>

namespace simfront {

struct Market {
    const Instrument* instrument = nullptr;
    OrderBook book;
    double lastPrice = 0;  // the reference price until the first trade
    SimOrder makerBid;     // the market maker's quotes, when enabled
    SimOrder makerAsk;
    std::vector<SimOrder*> waitingTouch;
};

}  // namespace simfront

#endif
