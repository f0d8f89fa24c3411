// The clock of the trader API clients and simulated fronts made from now on.
// Tests set a ManualClock here and move time forward instead of sleeping.
#ifndef NUVTRADE_CTP_CLOCK_HOOK_H
#define NUVTRADE_CTP_CLOCK_HOOK_H

#include "ThostFtdcTraderApi.h"
#include "simfront/clock.h"

#include <memory>

namespace nuvtrade {

// null restores the system clock. Clients already made keep theirs.
TRADER_API_EXPORT void setTraderApiClock(std::shared_ptr<simfront::Clock> clock);
TRADER_API_EXPORT std::shared_ptr<simfront::Clock> traderApiClock();

} // namespace nuvtrade

#endif
