// Hands one notice from the front to the matching callback of the spi.
#ifndef NUVTRADE_CTP_SPI_DISPATCH_H
#define NUVTRADE_CTP_SPI_DISPATCH_H

#include "ThostFtdcTraderApi.h"
#include "wire/messages.h"

namespace nuvtrade {

// The callback gets copies of the notice's records (null where it has none),
// so it may keep or change them only for the call, as the real API allows.
void dispatchNotice(CThostFtdcTraderSpi& spi, const wire::Notice& notice);

// True for the answers to queries, whose last one ends the query in flight.
bool isQueryAnswer(wire::NoticeKind kind);

}  // namespace nuvtrade

#endif
