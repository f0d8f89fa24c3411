#include "session/NUVTradeAdapter.h"

#include <mutex>

#include "base/CallbackWrapper.h"
#include "gtc/gtc_store.h"
#include "refdata/code_map.h"
#include "refdata/contracts_file.h"

char gUpperURL[256];

NUVTradeAdapter::NUVTradeAdapter(int32_t lastOrderID)
    : traderApi(CThostFtdcTraderApi::CreateFtdcTraderApi("", false)) {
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
    traderApi->SubscribePrivateTopic(THOST_TERT_RESTART);
    traderApi->SubscribePublicTopic(THOST_TERT_RESUME);
    traderApi->RegisterFront(gUpperURL);
    traderApi->Init();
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

int NUVTradeAdapter::doLogin() {
    CThostFtdcReqUserLoginField login = handler->loginSnapshot();
    return traderApi->ReqUserLogin(&login, handler->getRequestID());
}

int NUVTradeAdapter::getInsturments(CThostFtdcQryInstrumentField* pReq, int nRequestID) {
    return traderApi->ReqQryInstrument(pReq, nRequestID);
}

int NUVTradeAdapter::reqQryInvestorPosition(CThostFtdcQryInvestorPositionField* pQryInvestorPosition, int nRequestID) {
    return traderApi->ReqQryInvestorPosition(pQryInvestorPosition, nRequestID);
}

int NUVTradeAdapter::reqQryTradingAccount(CThostFtdcQryTradingAccountField* pQryTradingAccount, int nRequestID) {
    return traderApi->ReqQryTradingAccount(pQryTradingAccount, nRequestID);
}
