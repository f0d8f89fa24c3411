// The checks a new order meets before the front accepts it. Each returns 0 or
// the front's error number (errors.h).
#ifndef NUVTRADE_SIMFRONT_VALIDATION_H
#define NUVTRADE_SIMFRONT_VALIDATION_H

#include "simfront/account.h"
#include "simfront/instrument.h"

#include "ThostFtdcUserApiStruct.h"

#include <cstdint>
#include <string_view>

namespace simfront {

// OrderRef as a number; spaces around it are allowed. Returns false for text
// that is not a whole number.
bool parseOrderRef(std::string_view orderRef, int64_t& number);

// Direction, offset, price type, price (tick and limits), volume and validity.
int checkOrderFields(const CThostFtdcInputOrderField& order, const Instrument& instrument);

// True for a market order as this front executes it: any price, best price,
// and a triggered touch order without a limit price.
bool isMarketPriceType(char orderPriceType);

// How a close order's lots are taken from the position.
struct CloseLots {
    int yesterday = 0;
    int today = 0;
};

// Whether the position holds the lots a close order needs. SHFE closes today's
// lots only with CloseToday (else 50) and yesterday's with Close or
// CloseYesterday (else 51); the other exchanges take yesterday's lots first,
// then today's (else 30).
int planClose(const PositionLeg& leg, const Instrument& instrument, char offset, int volume, CloseLots& plan);

}  // namespace simfront

#endif
