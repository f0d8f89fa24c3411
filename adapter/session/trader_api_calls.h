// The calls whose form differs between trader API versions, written once so
// that the adapter compiles against any of them.
#ifndef NUVTRADE_SESSION_TRADER_API_CALLS_H
#define NUVTRADE_SESSION_TRADER_API_CALLS_H

#include "ThostFtdcTraderApi.h"

// The factory with the flow path alone. Where the factory's second argument
// chooses between the production and the evaluation library, the build option
// NUVTRADE_CTP_SDK_EVALUATION passes false for the evaluation one; nothing
// else ever passes a second argument.
// In an SDK build for Windows the vendor's DLL, built with MSVC, is loaded
// and its factory found by its MSVC-decorated name
// (trader_api_calls_msvc_dll.cpp); a DLL or name that is missing throws
// std::runtime_error naming the file and the name. Everywhere else the
// library is linked (trader_api_calls.cpp).
CThostFtdcTraderApi* createTraderApi(const char* flowPath);

// CThostFtdcTraderApi::GetApiVersion() of the library in use.
const char* traderApiVersion();

// SubscribePrivateTopic, also where it takes a sequence number after the
// resume type (0: none).
template <class Api>
void subscribePrivateTopic(Api& api, THOST_TE_RESUME_TYPE type) {
    if constexpr (requires { api.SubscribePrivateTopic(type); }) {
        api.SubscribePrivateTopic(type);
    } else {
        api.SubscribePrivateTopic(type, 0);
    }
}

#endif
