/*
 * Builds one depth record from a market, its instrument, the trading day and the time given. The
 * record starts zeroed, is filled with the day's figures, and then fillSide writes five levels for
 * each side through pointers to the record's numbered fields. Nothing is kept between calls.
 */
#include "simfront/depth_record.h"

#include "simfront/time_text.h"
#include "simfront/wire_names.h"

#include <cfloat>

namespace simfront {
namespace {

struct LevelFields {
    double* price;
    int* volume;
};

// Asks the market for up to five levels of one side and writes them in the order given. With two
// levels found, the third to fifth get DBL_MAX as price and 0 as volume, so `levels` is not read
// past n.
void fillSide(const Market& market, const Settings& settings, char direction, const LevelFields (&fields)[5]) {
    OrderBook::Level levels[5];
    std::size_t n = market.bestLevels(direction, levels, 5, settings);
    // Book levels hold prices as whole ticks: 100 ticks of 0.2 make a price of 20.
    double tick = market.instrument->record.PriceTick;
    for (std::size_t i = 0; i < 5; ++i) {
        *fields[i].price = i < n ? roundToTick(double(levels[i].ticks) * tick, tick) : DBL_MAX;
        *fields[i].volume = i < n ? int(levels[i].volume) : 0;
    }
}

}  // namespace

CThostFtdcDepthMarketDataField depthRecord(const Market& market, const Settings& settings,
                                           const std::string& tradingDay, int64_t nowMs) {
    const Instrument& instrument = *market.instrument;
    CThostFtdcDepthMarketDataField r = {};
    setText(r.TradingDay, tradingDay);
    setText(r.InstrumentID, instrument.id());
    setText(r.ExchangeID, instrument.exchange());
    setText(r.ExchangeInstID, instrument.record.ExchangeInstID);
    // Guards the open, high and low, and keeps the average from dividing by zero volume. The last
    // price needs no guard, since the engine starts it at the reference price. A turnover of 70000
    // over 2 lots of 10 units averages 3500.
    bool traded = market.volume > 0;
    r.LastPrice = market.lastPrice;
    r.PreSettlementPrice = instrument.referencePrice;
    r.PreClosePrice = instrument.referencePrice;
    r.PreOpenInterest = market.preOpenInterest;
    r.OpenPrice = traded ? market.openPrice : DBL_MAX;
    r.HighestPrice = traded ? market.highestPrice : DBL_MAX;
    r.LowestPrice = traded ? market.lowestPrice : DBL_MAX;
    r.Volume = int(market.volume);
    r.Turnover = market.turnover;
    r.OpenInterest = market.openInterest;
    r.ClosePrice = DBL_MAX;
    r.SettlementPrice = DBL_MAX;
    r.UpperLimitPrice = instrument.upperLimit;
    r.LowerLimitPrice = instrument.lowerLimit;
    r.PreDelta = 0;
    r.CurrDelta = DBL_MAX;
    setText(r.UpdateTime, timeText(nowMs));
    // The remainder of a negative time is negative, so it is shifted into 0 to 999: -1 gives 999,
    // and 1234 gives 234.
    r.UpdateMillisec = int(((nowMs % 1000) + 1000) % 1000);
    fillSide(market, settings, THOST_FTDC_D_Buy,
             {{&r.BidPrice1, &r.BidVolume1},
              {&r.BidPrice2, &r.BidVolume2},
              {&r.BidPrice3, &r.BidVolume3},
              {&r.BidPrice4, &r.BidVolume4},
              {&r.BidPrice5, &r.BidVolume5}});
    fillSide(market, settings, THOST_FTDC_D_Sell,
             {{&r.AskPrice1, &r.AskVolume1},
              {&r.AskPrice2, &r.AskVolume2},
              {&r.AskPrice3, &r.AskVolume3},
              {&r.AskPrice4, &r.AskVolume4},
              {&r.AskPrice5, &r.AskVolume5}});
    // The average price of a lot's unit, as turnover over volume and size.
    r.AveragePrice = traded ? market.turnover / double(market.volume) / instrument.record.VolumeMultiple : 0;
    // The action day follows the clock, while the trading day is the caller's, so the two can
    // differ.
    setText(r.ActionDay, dateText(nowMs));
    return r;
}

}  // namespace simfront
