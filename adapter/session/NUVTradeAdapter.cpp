#include "session/NUVTradeAdapter.h"

#include <cstdio>
#include <string>

#include <mutex>

#include "base/CallbackWrapper.h"
#include "gtc/gtc_store.h"
#include "refdata/code_map.h"
#include "refdata/contracts_file.h"
#include "session/trader_api_calls.h"

char gUpperURL[256];

NUVTradeAdapter::NUVTradeAdapter(int32_t lastOrderID)
    : traderApi(createTraderApi("")) {
    handler = std::make_unique<CQBHandler>(traderApi);
    handler->setCurOrderRef(lastOrderID);
    traderApi->RegisterSpi(handler.get());
}

NUVTradeAdapter::~NUVTradeAdapter() {
    // Destroyed without stop(): the API's thread would go on calling a deleted
    // handler, so the API is released here (the good-till-cancel file is left
    // as it was: only stop() writes it).
    std::unique_lock<std::shared_mutex> lock(stopMutex);
    if (traderApi != nullptr) {
        traderApi->Release();
        traderApi = nullptr;
    }
}

void NUVTradeAdapter::start() {
    std::unique_lock<std::shared_mutex> lock(stopMutex);
    if (stopped || started) {
        gCallbackObj.log(2, stopped ? "start: the adapter is stopped" : "start: the adapter is already started");
        return;
    }
    started = true;
    gtcStore.loadGTC();
    loadContracts();
    char text[320];
    std::snprintf(text, sizeof text, "Trader API: %s", CThostFtdcTraderApi::GetApiVersion());
    gCallbackObj.log(2, text);
    applyFrontConfig();
    subscribePrivateTopic(*traderApi, THOST_TERT_RESTART);
    traderApi->SubscribePublicTopic(THOST_TERT_RESUME);
    traderApi->RegisterFront(gUpperURL);
    for (std::string address : config.frontAddresses) traderApi->RegisterFront(address.data());
    traderApi->Init();
}

// Nothing of the AuthCode is logged: only that there is one.
void NUVTradeAdapter::applyFrontConfig() {
    config = readFrontConfig(kFrontConfigPath);
    if (!config.present) return;
    char text[512];
    for (const std::string& warning : config.warnings) {
        std::snprintf(text, sizeof text, "%s: %s", kFrontConfigPath, warning.c_str());
        gCallbackObj.log(2, text);
    }
    if (!config.problem.empty()) {
        std::snprintf(text, sizeof text, "%s is refused: %s; logins are refused until it is mended",
                      kFrontConfigPath, config.problem.c_str());
        gCallbackObj.log(2, text);
        return;
    }
    if (config.authenticates()) {
        handler->setAuthentication(config.appID.c_str(), config.authCode.c_str(), config.userProductInfo.c_str());
    }
    if (!config.flowPath.empty()) {
        // The factory takes the flow path; the object made by the constructor
        // has not started and is replaced.
        traderApi->Release();
        traderApi = createTraderApi(config.flowPath.c_str());
        handler->setTraderApi(traderApi);
        traderApi->RegisterSpi(handler.get());
    }
    std::snprintf(text, sizeof text, "%s: authentication %s (AppID %s), %zu more front addresses, flow path \"%s\", "
                  "validity 2 sent as %s", kFrontConfigPath, config.authenticates() ? "on" : "off",
                  config.appID.c_str(), config.frontAddresses.size(), config.flowPath.c_str(),
                  config.validityTwoAsGFD ? "GFD" : "GTC");
    gCallbackObj.log(2, text);
}

void NUVTradeAdapter::stop() {
    std::unique_lock<std::shared_mutex> lock(stopMutex);
    if (stopped) {
        gCallbackObj.log(2, "stop: the adapter is already stopped");
        return;
    }
    stopped = true;
    gtcStore.persistGTC();
    traderApi->Release();
    traderApi = nullptr;
    releaseCodeMap();
}

std::shared_lock<std::shared_mutex> NUVTradeAdapter::enterRequest() {
    std::shared_lock<std::shared_mutex> lock(stopMutex);
    if (stopped) lock.unlock();
    return lock;
}

int NUVTradeAdapter::doLogin() { return handler->requestLogin(); }

int NUVTradeAdapter::getInsturments(CThostFtdcQryInstrumentField* pReq, int nRequestID) {
    return traderApi->ReqQryInstrument(pReq, nRequestID);
}

int NUVTradeAdapter::reqQryInvestorPosition(CThostFtdcQryInvestorPositionField* pQryInvestorPosition, int nRequestID) {
    return traderApi->ReqQryInvestorPosition(pQryInvestorPosition, nRequestID);
}

int NUVTradeAdapter::reqQryTradingAccount(CThostFtdcQryTradingAccountField* pQryTradingAccount, int nRequestID) {
    return traderApi->ReqQryTradingAccount(pQryTradingAccount, nRequestID);
}
