// The API's factory: every client runs on the system clock.
#include "ThostFtdcTraderApi.h"
#include "client_factory.h"
#include "trader_client.h"

namespace nuvtrade {

CThostFtdcTraderApi* makeTraderClient(const char* flowPath, std::shared_ptr<wire::Clock> clock) {
    return new TraderClient(flowPath ? flowPath : "", std::move(clock));
}

}  // namespace nuvtrade

const char* CThostFtdcTraderApi::GetApiVersion() { return "nuvtrade traderapi " NUVTRADE_TRADERAPI_VERSION; }

CThostFtdcTraderApi* CThostFtdcTraderApi::CreateFtdcTraderApi(const char* pszFlowPath, const bool bIsUsingUdp) {
    (void)bIsUsingUdp;  // no market data here: the trader flow never uses UDP
    return nuvtrade::makeTraderClient(pszFlowPath, wire::systemClock());
}
