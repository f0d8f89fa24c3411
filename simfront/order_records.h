// Order, trade and order-action records as the front's notices carry them.
#ifndef NUVTRADE_SIMFRONT_ORDER_RECORDS_H
#define NUVTRADE_SIMFRONT_ORDER_RECORDS_H

#include "simfront/order.h"

#include "ThostFtdcUserApiStruct.h"

#include <string>

namespace simfront {

struct EngineState;
struct Instrument;
struct Session;

// What every new order's record of the investor holds before the order's own
// fields are written: the broker's and the investor's numbers, the trading
// day, status 'a' and the submitted text; zeros elsewhere.
CThostFtdcOrderField orderRecordTemplate(const std::string& broker, const std::string& tradingDay,
                                         const std::string& investorId);

// Writes the whole record of a newly accepted order of `instrument` into
// `r`, whatever `r` held: status 'a', no OrderSysID yet.
void newOrderRecord(EngineState& s, const Session& session, const CThostFtdcInputOrderField& in,
                    const Instrument& instrument, CThostFtdcOrderField& r);

// Writes the trade record of `volume` lots of the order at `price` into `r`,
// which is all zeros.
void tradeRecord(const EngineState& s, const SimOrder& order, const TThostFtdcTradeIDType& tradeId, double price,
                 int volume, CThostFtdcTradeField& r);

// The record an order-action error notice carries.
CThostFtdcOrderActionField actionRecord(const EngineState& s, const Session& session,
                                        const CThostFtdcInputOrderActionField& in, const char* statusMsg);

// Front numbers as real fronts write them: right-aligned in twelve places.
std::string rightAligned(int number);

}  // namespace simfront

#endif
