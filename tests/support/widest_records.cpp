#include "support/widest_records.h"

#include <cfloat>
#include <cstring>

#include "support/records.h"

namespace testsupport {

namespace {

constexpr int kLongestWhole = -2147483647 - 1;
// Six significant digits of "%g", the exponent at its longest.
constexpr double kLongestPrice = -1.79769e+308;

}  // namespace

CThostFtdcOrderField widestOrder() {
    CThostFtdcOrderField o{};
    std::memset(&o, 'x', sizeof o);
    setField(o.InsertDate, "20261231");
    setField(o.TradingDay, "20261231");
    o.LimitPrice = o.StopPrice = kLongestPrice;
    o.VolumeTotalOriginal = o.VolumeTraded = o.VolumeTotal = kLongestWhole;
    return o;
}

CThostFtdcTradeField widestTrade() {
    CThostFtdcTradeField t{};
    std::memset(&t, 'x', sizeof t);
    setField(t.TradeDate, "20261231");
    t.Price = kLongestPrice;
    t.Volume = kLongestWhole;
    return t;
}

CThostFtdcInstrumentField widestInstrument() {
    CThostFtdcInstrumentField r{};
    std::memset(&r, 'x', sizeof r);
    r.DeliveryYear = r.DeliveryMonth = r.VolumeMultiple = r.IsTrading = kLongestWhole;
    r.MaxMarketOrderVolume = r.MinMarketOrderVolume = kLongestWhole;
    r.MaxLimitOrderVolume = r.MinLimitOrderVolume = kLongestWhole;
    r.PriceTick = r.LongMarginRatio = r.ShortMarginRatio = -DBL_MAX;
    return r;
}

}  // namespace testsupport
