#include "session/trader_api_calls.h"

CThostFtdcTraderApi* createTraderApi(const char* flowPath) {
#if defined(NUVTRADE_CTP_SDK_EVALUATION)
    return CThostFtdcTraderApi::CreateFtdcTraderApi(flowPath, false);
#else
    return CThostFtdcTraderApi::CreateFtdcTraderApi(flowPath);
#endif
}

const char* traderApiVersion() { return CThostFtdcTraderApi::GetApiVersion(); }
