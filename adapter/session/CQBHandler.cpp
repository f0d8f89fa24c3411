#include "session/CQBHandler.h"

#include <cstdio>
#include <cstring>

#include "base/CallbackWrapper.h"
#include "base/record_field.h"
#include "session/login_refusal.h"

namespace {

// GBK bytes of the full-width colon (U+FF1A) the confirmation lines carry.
#define FULLWIDTH_COLON "\xA3\xBA"

// How deep the calling thread is in the handler's callbacks.
thread_local int callbackDepth = 0;

}  // namespace

CQBHandler::FrontCallback::FrontCallback() { ++callbackDepth; }
CQBHandler::FrontCallback::~FrontCallback() { --callbackDepth; }
bool CQBHandler::insideFrontCallback() { return callbackDepth > 0; }

CQBHandler::CQBHandler(ApiGate gate)
    : loginReq(std::make_unique<CThostFtdcReqUserLoginField>()),
      authReq(std::make_unique<CThostFtdcReqAuthenticateField>()),
      apiGate(std::move(gate)) {}

CQBHandler::~CQBHandler() = default;

// fetch_add returns the value before the addition, so a counter at 0 yields 1. Relaxed order is
// enough because the number only has to be distinct and publishes no other data.
int CQBHandler::getRequestID() { return requestID.fetch_add(1, std::memory_order_relaxed) + 1; }

CThostFtdcReqUserLoginField CQBHandler::loginSnapshot() const {
    MutexLock lock(loginMutex);
    return *loginReq;
}

void CQBHandler::setLogin(const char* brokerID, const char* userID, const char* password) {
    MutexLock lock(loginMutex);
    if (brokerID != nullptr) copyRecordField(loginReq->BrokerID, brokerID);
    if (userID != nullptr) copyRecordField(loginReq->UserID, userID);
    if (password != nullptr) copyRecordField(loginReq->Password, password);
}

// Both values change under one lock, so no snapshot can pair a new user with an old password.
void CQBHandler::setUserAndPassword(const char* userID, const char* password) {
    MutexLock lock(loginMutex);
    copyRecordField(loginReq->UserID, userID);
    copyRecordField(loginReq->Password, password);
}

void CQBHandler::OnFrontConnected() {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, "Upper Server connected!");
    if (isSilenced()) return;
    gCallbackObj.triggerEvent(NUVTRADE_EVENT_CONNECTED, "Upper Server connected!");
}

void CQBHandler::OnFrontDisconnected(int nReason) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    const int awaited = awaitedAuthentication.exchange(0);
    if (awaited > 0) authenticationDeadline.cancel(awaited);
    char text[128];
    std::snprintf(text, sizeof text, "CQBHandler::OnFrontDisconnected, code=%d", nReason);
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
    if (isSilenced()) return;
    gCallbackObj.triggerEvent(NUVTRADE_EVENT_DISCONNECTED, text);
}

void CQBHandler::OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    if (reportLoginRefusal("Failed to login", pRspInfo, nRequestID, bIsLast)) return;
    char text[512];
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, "Log into upper server completed!");
    gCallbackObj.triggerEvent(NUVTRADE_EVENT_LOGGED_IN, "Log into upper server completed!");
    if (isSilenced()) return;  // the host stopped the adapter
    if (pRspUserLogin != nullptr) {
        frontID.store(pRspUserLogin->FrontID, std::memory_order_release);
        sessionID.store(pRspUserLogin->SessionID, std::memory_order_release);
        std::snprintf(text, sizeof text, "FrontID:%d, SessionID=%d, MaxOrderRef=%.*s", pRspUserLogin->FrontID,
                      pRspUserLogin->SessionID, RECORD_FIELD(pRspUserLogin->MaxOrderRef));
    } else {
        std::snprintf(text, sizeof text,
                      "OnRspUserLogin: accepted login without its answer record; "
                      "FrontID and SessionID unchanged");
    }
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
    if (!isSilenced()) confirmRisk();
}

int CQBHandler::confirmRisk() {
    const CThostFtdcReqUserLoginField login = loginSnapshot();
    char text[128];

    CThostFtdcQrySettlementInfoField query{};
    copyRecordField(query.BrokerID, login.BrokerID);
    copyRecordField(query.InvestorID, login.UserID);
    copyRecordField(query.TradingDay, login.TradingDay);
    const int queryID = getRequestID();
    int ret = apiGate([&](CThostFtdcTraderApi& api) { return api.ReqQrySettlementInfo(&query, queryID); });
    std::snprintf(text, sizeof text, "confirmRisk()" FULLWIDTH_COLON " ReqQrySettlementInfo(), ret=%d", ret);
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
    if (isSilenced()) return 0;

    CThostFtdcSettlementInfoConfirmField confirm{};
    copyRecordField(confirm.BrokerID, login.BrokerID);
    copyRecordField(confirm.InvestorID, login.UserID);
    const int confirmID = getRequestID();
    ret = apiGate([&](CThostFtdcTraderApi& api) { return api.ReqSettlementInfoConfirm(&confirm, confirmID); });
    std::snprintf(text, sizeof text, "confirmRisk()" FULLWIDTH_COLON " ReqSettlementInfoConfirm(), ret=%d", ret);
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
    return 0;
}

void CQBHandler::OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* pSettlementInfo, CThostFtdcRspInfoField*, int,
                                        bool) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, "-- on OnRspQrySettlementInfo");
    if (pSettlementInfo == nullptr) return;
    char text[1024];
    std::snprintf(text, sizeof text, "SettlementInfo: %.*s,%d,%.*s,%.*s,%d,%.*s",
                  RECORD_FIELD(pSettlementInfo->TradingDay), pSettlementInfo->SettlementID,
                  RECORD_FIELD(pSettlementInfo->BrokerID), RECORD_FIELD(pSettlementInfo->InvestorID),
                  pSettlementInfo->SequenceNo, RECORD_FIELD(pSettlementInfo->Content));
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
}

void CQBHandler::OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, "-- on OnRspSettlementInfoConfirm");
    if (isSilenced()) return;
    if (pRspInfo != nullptr && pRspInfo->ErrorID != 0) {
        // A front that refuses the confirmation says why only here.
        char text[256];
        std::snprintf(text, sizeof text, "OnRspSettlementInfoConfirm: errorcode=%d errormsg=%.*s requestid=%d",
                      pRspInfo->ErrorID, RECORD_FIELD(pRspInfo->ErrorMsg), nRequestID);
        gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
    }
    if (pSettlementInfoConfirm != nullptr) {
        char text[128];
        std::snprintf(text, sizeof text, "SettlementInfoConfirm: %.*s,%.*s,%.*s,%.*s",
                      RECORD_FIELD(pSettlementInfoConfirm->BrokerID), RECORD_FIELD(pSettlementInfoConfirm->InvestorID),
                      RECORD_FIELD(pSettlementInfoConfirm->ConfirmDate),
                      RECORD_FIELD(pSettlementInfoConfirm->ConfirmTime));
        gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
    }
    if (bIsLast) gCallbackObj.triggerEvent(NUVTRADE_EVENT_SETTLEMENT_CONFIRMED, "OnRspQrySettlementInfo completed!");
}

void CQBHandler::OnRspError(CThostFtdcRspInfoField* pRspInfo, int, bool) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    char text[256];
    if (pRspInfo == nullptr) {
        std::snprintf(text, sizeof text, "OnRspError() : without response information");
    } else {
        std::snprintf(text, sizeof text, "OnRspError() : code=%d msg=%.*s", pRspInfo->ErrorID,
                      RECORD_FIELD(pRspInfo->ErrorMsg));
    }
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
}
