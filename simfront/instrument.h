// An instrument the front trades: its query record and the figures that the
// front's checks and ledgers use.
#ifndef NUVTRADE_SIMFRONT_INSTRUMENT_H
#define NUVTRADE_SIMFRONT_INSTRUMENT_H

#include "ThostFtdcUserApiStruct.h"

#include <string>
#include <vector>

namespace simfront {

struct Instrument {
    CThostFtdcInstrumentField record = {};  // as answered to instrument queries
    double referencePrice = 0;              // previous settlement price
    double upperLimit = 0;                  // highest price an order may carry
    double lowerLimit = 0;                  // lowest price an order may carry
    double commissionByMoney = 0;           // share of the turnover
    double commissionByVolume = 0;          // per lot

    const char* id() const { return record.InstrumentID; }
    const char* exchange() const { return record.ExchangeID; }
    bool isShfe() const;  // SHFE and INE keep today's and yesterday's positions apart
    // Market orders: SHFE and INE refuse them, the other exchanges accept them.
    bool allowsMarketOrders() const;
    double commission(double price, int volume) const;
    double margin(char direction, double price, int volume) const;
};

// Reads the instruments' CSV text (UTF-8 names, turned into GBK). Lines that
// start with '#' are comments; the first other line names the columns.
// Throws std::runtime_error naming the line of a malformed row.
std::vector<Instrument> parseInstruments(const std::string& csvText);

// `price` rounded to the nearest multiple of `tick`.
double roundToTick(double price, double tick);
// True when `price` is a whole number of ticks, allowing for binary rounding.
bool onTick(double price, double tick);

}  // namespace simfront

#endif
