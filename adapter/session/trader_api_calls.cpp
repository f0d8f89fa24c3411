#include "session/trader_api_calls.h"

namespace {

// The evaluation library: from 6.7.11 on the factory's flag chooses it; before,
// the evaluation build is a library of its own, whose factory takes the flow
// path alone.
template <class Api>
Api* createEvaluationApi(const char* flowPath) {
    if constexpr (requires { Api::CreateFtdcTraderApi(flowPath, false); }) {
        return Api::CreateFtdcTraderApi(flowPath, false);
    } else {
        return Api::CreateFtdcTraderApi(flowPath);
    }
}

}  // namespace

CThostFtdcTraderApi* createTraderApi(const char* flowPath) {
#if defined(NUVTRADE_CTP_SDK_EVALUATION)
    return createEvaluationApi<CThostFtdcTraderApi>(flowPath);
#else
    return CThostFtdcTraderApi::CreateFtdcTraderApi(flowPath);
#endif
}

const char* traderApiVersion() { return CThostFtdcTraderApi::GetApiVersion(); }
