// Where our clients are made: the API's factory gives each the system clock;
// code linked with the client itself (our tests) may pass another, e.g. a
// ManualClock that moves only when told to.
#ifndef NUVTRADE_CTP_CLIENT_FACTORY_H
#define NUVTRADE_CTP_CLIENT_FACTORY_H

#include "ThostFtdcTraderApi.h"
#include "wire/clock.h"

#include <memory>

namespace nuvtrade {

// Like CreateFtdcTraderApi; released with Release().
CThostFtdcTraderApi* makeTraderClient(const char* flowPath, std::shared_ptr<wire::Clock> clock);

}  // namespace nuvtrade

#endif
