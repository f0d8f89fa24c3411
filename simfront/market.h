// One instrument's market on the front: its book, last price, the market
// maker's two quotes and the touch orders waiting for the last price.
#ifndef NUVTRADE_SIMFRONT_MARKET_H
#define NUVTRADE_SIMFRONT_MARKET_H

#include "simfront/book.h"
#include "simfront/instrument.h"
#include "simfront/session.h"

#include <cstdint>
#include <vector>

namespace simfront {

struct Market {
    const Instrument* instrument = nullptr;
    OrderBook book;
    double lastPrice = 0;  // the reference price until the first trade
    SimOrder makerBid;     // the market maker's quotes, when enabled
    SimOrder makerAsk;
    std::vector<SimOrder*> waitingTouch;
    // Once recorded ticks move it, the recorded levels are the market's
    // liquidity in place of the maker's quotes, each until the next tick.
    bool recorded = false;
    SimOrder recordedBids[5];
    SimOrder recordedAsks[5];
    // The day's trading, for market data: lots and turnover traded, open
    // interest, and the first, highest and lowest trade prices (0 before the
    // first trade).
    int64_t volume = 0;
    double turnover = 0;
    double preOpenInterest = 0;
    double openInterest = 0;
    double openPrice = 0;
    double highestPrice = 0;
    double lowestPrice = 0;

    // The market-data sessions that take its ticks, and whether the request
    // in hand changed it since its last tick.
    std::vector<Session*> subscribers;
    bool tickDue = false;

    // Books one trade of `lots` at `price`: open interest grows when both
    // sides open and shrinks when both close.
    void traded(double price, int lots, bool buyerOpens, bool sellerOpens);
};

}  // namespace simfront

#endif
