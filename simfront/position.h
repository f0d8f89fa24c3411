// One investor's position in one instrument and one direction, kept apart as
// yesterday's and today's lots (SHFE reports them apart; the other exchanges
// report their sum).
#ifndef NUVTRADE_SIMFRONT_POSITION_H
#define NUVTRADE_SIMFRONT_POSITION_H

#include "ThostFtdcUserApiDataType.h"

#include <deque>

namespace simfront {

struct Instrument;

struct PositionBucket {
    int volume = 0;
    int frozen = 0;     // lots held by close orders not yet traded
    double cost = 0;    // open price x multiplier x lots
    double margin = 0;  // margin the lots use

    int available() const { return volume - frozen; }
};

// The lots one trade opened (or, for yesterday's, one carried-over line), for
// the position details; closes take them first in, first out.
struct OpenLot {
    TThostFtdcTradeIDType tradeId = {};
    TThostFtdcDateType openDate = {};
    double price = 0;
    int volume = 0;       // still open
    int closeVolume = 0;  // closed from it so far
    double closeAmount = 0;
};

struct PositionLeg {
    bool isLong = true;
    PositionBucket yesterday;
    PositionBucket today;
    int yesterdayAtStart = 0;
    double preMargin = 0;  // margin of yesterday's lots at the start of the day
    int openVolume = 0;
    int closeVolume = 0;
    double openAmount = 0;
    double closeAmount = 0;
    double closeProfit = 0;
    double commission = 0;
    double frozenMargin = 0;      // open orders in this direction
    double frozenCommission = 0;  // open orders in this direction
    std::deque<OpenLot> yesterdayLots;
    std::deque<OpenLot> todayLots;

    int total() const { return yesterday.volume + today.volume; }
    // Whether the position has anything to report today.
    bool inUse() const;
};

// Takes `volume` lots closed at `price` (`multiplier` a lot's size) from the
// first open lots of `lots`; lots wholly closed are dropped, so a busy day
// keeps only what is still open.
void closeOpenLots(std::deque<OpenLot>& lots, int volume, double price, int multiplier);

// Floating profit of a bucket at `lastPrice`.
double bucketProfit(const PositionLeg& leg, const PositionBucket& bucket, double lastPrice, int multiplier);

// Adds `volume` lots traded at `price` to today's lots.
void openLots(PositionLeg& leg, const Instrument& instrument, double price, int volume);

// Closes `volume` lots of the bucket, which must hold them, at `price`; frees
// `frozenToo` of the bucket's frozen lots as well. Returns the close profit.
double closeLots(PositionLeg& leg, PositionBucket& bucket, const Instrument& instrument, double price, int volume,
                 int frozenToo);

}  // namespace simfront

#endif
