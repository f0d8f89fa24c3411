// The API's factory: every client starts with the current clock (see clock_hook.h).
#include "ThostFtdcTraderApi.h"
#include "clock_hook.h"
#include "trader_client.h"

const char *CThostFtdcTraderApi::GetApiVersion()
{
    return "nuvtrade traderapi " NUVTRADE_TRADERAPI_VERSION;
}

CThostFtdcTraderApi *CThostFtdcTraderApi::CreateFtdcTraderApi(const char *pszFlowPath, const bool bIsUsingUdp)
{
    (void)bIsUsingUdp; // no market data here: the trader flow never uses UDP
    return new nuvtrade::TraderClient(pszFlowPath ? pszFlowPath : "", nuvtrade::traderApiClock());
}
