// Where our market-data clients are made: the API's factory gives each the
// system clock; code linked with the client itself (our tests) may pass a
// ManualClock.
#ifndef NUVTRADE_CTP_MD_CLIENT_FACTORY_H
#define NUVTRADE_CTP_MD_CLIENT_FACTORY_H

#include "ThostFtdcMdApi.h"
#include "wire/clock.h"

#include <memory>

namespace nuvtrade {

// Like CreateFtdcMdApi; released with Release().
CThostFtdcMdApi* makeMdClient(std::shared_ptr<wire::Clock> clock);

}  // namespace nuvtrade

#endif
