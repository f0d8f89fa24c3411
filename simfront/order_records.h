// Order, trade and order-action records as the front's notices carry them.
#ifndef NUVTRADE_SIMFRONT_ORDER_RECORDS_H
#define NUVTRADE_SIMFRONT_ORDER_RECORDS_H

#include "simfront/order.h"

#include "ThostFtdcUserApiStruct.h"

#include <string>

namespace simfront {

struct EngineState;
struct Session;

// The record of a newly accepted order: status 'a', no OrderSysID yet.
CThostFtdcOrderField newOrderRecord(EngineState& s, const Session& session, const CThostFtdcInputOrderField& in);

// The trade record of `volume` lots of the order at `price`.
CThostFtdcTradeField tradeRecord(const EngineState& s, const SimOrder& order, const std::string& tradeId, double price,
                                 int volume);

// The record an order-action error notice carries.
CThostFtdcOrderActionField actionRecord(const EngineState& s, const Session& session,
                                        const CThostFtdcInputOrderActionField& in, const char* statusMsg);

// Front numbers as real fronts write them: right-aligned in twelve places.
std::string rightAligned(int number);

}  // namespace simfront

#endif
