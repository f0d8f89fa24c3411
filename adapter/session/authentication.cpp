// Client authentication before the login, for fronts that require it: the
// host's login sends ReqAuthenticate, and its accepted answer sends the
// ReqUserLogin the host asked for. A refused authentication is reported and
// never retried here: fronts lock an address out after repeated failures. An
// authentication left unanswered is given up after a bounded time, reported
// as a refusal is; the host's next login authenticates afresh.
#include <chrono>
#include <cstdlib>
#include <cstdio>

#include "base/CallbackWrapper.h"
#include "base/record_field.h"
#include "session/CQBHandler.h"
#include "session/login_refusal.h"

void CQBHandler::setAuthentication(const char* appID, const char* authCode, const char* userProductInfo,
                                   int timeoutMs) {
    MutexLock lock(loginMutex);
    copyRecordField(authReq->AppID, appID);
    copyRecordField(authReq->AuthCode, authCode);
    copyRecordField(authReq->UserProductInfo, userProductInfo);
    authenticates = true;
    authenticationTimeoutMs.store(timeoutMs);
}

int CQBHandler::requestLogin() {
    CThostFtdcReqAuthenticateField authenticate{};
    CThostFtdcReqUserLoginField login{};
    bool first;
    {
        MutexLock lock(loginMutex);
        first = authenticates;
        login = *loginReq;
        authenticate = *authReq;
    }
    if (!first) {
        const int loginID = getRequestID();
        return apiGate([&](CThostFtdcTraderApi& api) { return api.ReqUserLogin(&login, loginID); });
    }
    copyRecordField(authenticate.BrokerID, login.BrokerID);
    copyRecordField(authenticate.UserID, login.UserID);
    const int id = getRequestID();
    awaitedAuthentication.store(id);
    // The trader API bounds no wait for an answer: a front that takes the
    // request and never answers would keep the login waiting for ever.
    authenticationDeadline.arm(id, std::chrono::milliseconds(authenticationTimeoutMs.load()));
    const int ret = apiGate([&](CThostFtdcTraderApi& api) { return api.ReqAuthenticate(&authenticate, id); });
    if (ret != 0) {
        int expected = id;
        awaitedAuthentication.compare_exchange_strong(expected, 0);
        authenticationDeadline.cancel(id);
    }
    return ret;
}

void CQBHandler::giveUpAuthentication(int id) {
    int expected = id;
    // The answer, a disconnection or a later login came first: nothing to give up.
    if (!awaitedAuthentication.compare_exchange_strong(expected, -id)) return;
    char text[160];
    std::snprintf(text, sizeof text, "Failed to authenticate, no answer within %d ms requestid=%d",
                  authenticationTimeoutMs.load(), id);
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
    gCallbackObj.triggerEvent(NUVTRADE_EVENT_LOGIN_FAILED, text);
}

void CQBHandler::logLateAuthentication(int requestID, const CThostFtdcRspInfoField* info) {
    // The host was told the login failed and may have tried again: this
    // answer neither logs in nor fails anything.
    char text[160];
    std::snprintf(text, sizeof text,
                  "OnRspAuthenticate: the answer to request %d, errorcode=%d, came after the login gave up on it; "
                  "ignored",
                  requestID, info != nullptr ? info->ErrorID : 0);
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
}

void CQBHandler::OnRspAuthenticate(CThostFtdcRspAuthenticateField*, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                   bool bIsLast) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    // Taken only when it answers the awaited request (or none is awaited): the
    // late answer of one given up may come after the host's next login sent
    // another, and must not be taken for that one's answer.
    int awaited = awaitedAuthentication.load();
    for (;;) {
        if (awaited != 0 && std::abs(awaited) != nRequestID) {
            char text[192];
            std::snprintf(text, sizeof text,
                          "OnRspAuthenticate: the answer to request %d, errorcode=%d, is not the one the login waits "
                          "for (request %d); ignored",
                          nRequestID, pRspInfo != nullptr ? pRspInfo->ErrorID : 0, std::abs(awaited));
            gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
            return;
        }
        if (awaitedAuthentication.compare_exchange_weak(awaited, 0)) break;
    }
    if (awaited > 0) authenticationDeadline.cancel(awaited);
    if (awaited < 0) {
        logLateAuthentication(nRequestID, pRspInfo);
        return;
    }
    const bool loginWaits = awaited > 0;
    if (reportLoginRefusal("Failed to authenticate", pRspInfo, nRequestID, bIsLast)) return;
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, "Client authentication completed!");
    if (!loginWaits || isSilenced()) return;  // an answer no login of this connection waits for
    CThostFtdcReqUserLoginField login = loginSnapshot();
    const int loginID = getRequestID();
    const int ret = apiGate([&](CThostFtdcTraderApi& api) { return api.ReqUserLogin(&login, loginID); });
    char text[512];
    std::snprintf(text, sizeof text, "ReqUserLogin() after authentication, ret=%d", ret);
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
    if (ret != 0) {
        std::snprintf(text, sizeof text, "Failed to login, ReqUserLogin() after authentication returned %d", ret);
        gCallbackObj.triggerEvent(NUVTRADE_EVENT_LOGIN_FAILED, text);
    }
}
