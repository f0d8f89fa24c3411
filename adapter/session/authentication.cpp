// Client authentication before the login, for fronts that require it: the
// host's login sends ReqAuthenticate, and its accepted answer sends the
// ReqUserLogin the host asked for. A refused authentication is reported and
// never retried here: fronts lock an address out after repeated failures.
#include <cstdio>

#include "base/CallbackWrapper.h"
#include "base/record_field.h"
#include "session/CQBHandler.h"
#include "session/login_refusal.h"

void CQBHandler::setAuthentication(const char* appID, const char* authCode, const char* userProductInfo) {
    MutexLock lock(loginMutex);
    copyRecordField(authReq->AppID, appID);
    copyRecordField(authReq->AuthCode, authCode);
    copyRecordField(authReq->UserProductInfo, userProductInfo);
    authenticates = true;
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
    loginAfterAuthentication.store(true);
    const int authenticateID = getRequestID();
    const int ret =
        apiGate([&](CThostFtdcTraderApi& api) { return api.ReqAuthenticate(&authenticate, authenticateID); });
    if (ret != 0) loginAfterAuthentication.store(false);
    return ret;
}

void CQBHandler::OnRspAuthenticate(CThostFtdcRspAuthenticateField*, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                   bool bIsLast) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    const bool loginWaits = loginAfterAuthentication.exchange(false);
    if (reportLoginRefusal("Failed to authenticate", pRspInfo, nRequestID, bIsLast)) return;
    gCallbackObj.log(2, "Client authentication completed!");
    if (!loginWaits || isSilenced()) return;  // an answer no login of this connection waits for
    CThostFtdcReqUserLoginField login = loginSnapshot();
    const int loginID = getRequestID();
    const int ret = apiGate([&](CThostFtdcTraderApi& api) { return api.ReqUserLogin(&login, loginID); });
    char text[512];
    std::snprintf(text, sizeof text, "ReqUserLogin() after authentication, ret=%d", ret);
    gCallbackObj.log(2, text);
    if (ret != 0) {
        std::snprintf(text, sizeof text, "Failed to login, ReqUserLogin() after authentication returned %d", ret);
        gCallbackObj.triggerEvent(4, text);
    }
}
