// An instrument's market as a depth record: the last trade, the day's figures,
// the limits and the best five levels of its book.
#ifndef NUVTRADE_SIMFRONT_DEPTH_RECORD_H
#define NUVTRADE_SIMFRONT_DEPTH_RECORD_H

#include "simfront/market.h"

#include "ThostFtdcUserApiStruct.h"

#include <cstdint>
#include <string>

namespace simfront {

// Prices the market does not have (no trade yet, an empty level, the close
// and settlement during the day) are the largest double, as fronts send them.
// `settings` say what a market shows before it opens (Market::bestLevels).
CThostFtdcDepthMarketDataField depthRecord(const Market& market, const Settings& settings,
                                           const std::string& tradingDay, int64_t nowMs);

}  // namespace simfront

#endif
