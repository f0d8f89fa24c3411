// One instrument's market on the front: its book, last price, the market
// maker's two quotes and the touch orders waiting for the last price.
#ifndef NUVTRADE_SIMFRONT_MARKET_H
#define NUVTRADE_SIMFRONT_MARKET_H

#include "simfront/book.h"
#include "simfront/instrument.h"
#include "simfront/session.h"
#include "simfront/settings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace simfront {

// The market maker's quotes on one market.
struct MakerQuotes {
    SimOrder bid;
    SimOrder ask;
};

// The liquidity of the last recorded tick, one order per level.
struct RecordedLevels {
    SimOrder bids[5];
    SimOrder asks[5];
};

// A front may list far more instruments than its clients trade: what only a
// traded market needs (the maker's quote orders, the book's price levels, the
// recorded levels) is made when the market first trades, so an untraded one
// costs its figures alone.
struct Market {
    const Instrument* instrument = nullptr;
    OrderBook book;
    double lastPrice = 0;  // the reference price until the first trade
    // The maker's quotes, placed when the market opens (with liquidity on and
    // no recorded tick before): until then they are only what the market shows.
    std::unique_ptr<MakerQuotes> maker;
    bool opened = false;
    std::vector<SimOrder*> waitingTouch;
    // Once recorded ticks move it, the recorded levels are the market's
    // liquidity in place of the maker's quotes, each until the next tick.
    bool recorded = false;
    std::unique_ptr<RecordedLevels> recordedLevels;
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

    // Makes the market ready to trade, once, before an order or a recorded
    // level first reaches its book: the maker's quotes go in first, as if they
    // had rested there since the front started.
    void open(const Settings& settings);
    // The best `count` levels of a side, best first, as OrderBook::bestLevels;
    // before the market opens, the maker's quotes it would open with.
    std::size_t bestLevels(char direction, OrderBook::Level* out, std::size_t count, const Settings& settings) const;
    // Books one trade of `lots` at `price`: open interest grows when both
    // sides open and shrinks when both close.
    void traded(double price, int lots, bool buyerOpens, bool sellerOpens);

private:
    bool quotesAtOpen(const Settings& settings) const { return settings.liquidity && !recorded; }
    // The price of the maker's quote on a side, in ticks, as it opens.
    int64_t openingQuoteTicks(char direction, const Settings& settings) const;
};

}  // namespace simfront

#endif
