#include "session/NUVTradeAdapter.h"

#include "base/CallbackWrapper.h"
#include "base/refusal_line.h"
#include "refdata/code_map.h"
#include "refdata/contracts_file.h"

char gUpperURL[256];

NUVTradeAdapter::NUVTradeAdapter(int32_t lastOrderID) : traderApi(CThostFtdcTraderApi::CreateFtdcTraderApi("", false)) {
    handler = std::make_unique<CQBHandler>(traderApi);
    handler->setCurOrderRef(lastOrderID);
    // Nothing else can reach the object before the constructor returns.
    CThostFtdcTraderApi* api = traderApi;
    api->RegisterSpi(handler.get());
}

NUVTradeAdapter::~NUVTradeAdapter() { releaseApi(); }

void NUVTradeAdapter::releaseApi() {
    // Destroyed without stop(): the API's thread would go on calling a deleted
    // handler, so the API is released here (the good-till-cancel file is left
    // as it was: only stop() writes it).
    bool firstStop = false;
    if (CThostFtdcTraderApi* api = takeApi(false, firstStop)) api->Release();
}

CThostFtdcTraderApi* NUVTradeAdapter::takeApi(bool stopCall, bool& firstStop) {
    closing.store(true, std::memory_order_release);
    WriterLock lock(apiMutex);
    firstStop = stopCall && !stopped;
    if (stopCall) stopped = true;
    CThostFtdcTraderApi* api = traderApi;
    traderApi = nullptr;
    return api;
}

void NUVTradeAdapter::start() {
    const char* refusal = nullptr;
    {
        WriterLock lock(apiMutex);
        if (stopped || traderApi == nullptr) {
            refusal = "the adapter is stopped";
        } else if (started) {
            refusal = "the adapter is already started";
        }
        started = true;
    }
    if (refusal != nullptr) return logRefusal("start", "%s", refusal);
    gtcStore.loadGTC();
    loadContracts();
    withApi([](CThostFtdcTraderApi& api) {
        api.SubscribePrivateTopic(THOST_TERT_RESTART);
        api.SubscribePublicTopic(THOST_TERT_RESUME);
        api.RegisterFront(gUpperURL);
        api.Init();
        return 0;
    });
}

void NUVTradeAdapter::stop() {
    bool firstStop = false;
    CThostFtdcTraderApi* api = takeApi(true, firstStop);
    if (!firstStop) return logRefusal("stop", "the adapter is already stopped");
    gtcStore.persistGTC();
    if (api != nullptr) api->Release();
    releaseCodeMap();
}

int NUVTradeAdapter::doLogin() {
    CThostFtdcReqUserLoginField login = handler->loginSnapshot();
    return withApi([&](CThostFtdcTraderApi& api) { return api.ReqUserLogin(&login, handler->getRequestID()); });
}

int NUVTradeAdapter::getInsturments(CThostFtdcQryInstrumentField* pReq, int nRequestID) {
    return withApi([&](CThostFtdcTraderApi& api) { return api.ReqQryInstrument(pReq, nRequestID); });
}

int NUVTradeAdapter::reqQryInvestorPosition(CThostFtdcQryInvestorPositionField* pQryInvestorPosition, int nRequestID) {
    return withApi(
        [&](CThostFtdcTraderApi& api) { return api.ReqQryInvestorPosition(pQryInvestorPosition, nRequestID); });
}

int NUVTradeAdapter::reqQryTradingAccount(CThostFtdcQryTradingAccountField* pQryTradingAccount, int nRequestID) {
    return withApi([&](CThostFtdcTraderApi& api) { return api.ReqQryTradingAccount(pQryTradingAccount, nRequestID); });
}
