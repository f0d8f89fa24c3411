/*
 * Turns a refused login step into one line of text and hands the host that same line twice, first
 * as a log entry, then as an event.
 */
#include "session/login_refusal.h"

#include <cstdio>

#include "base/CallbackWrapper.h"
#include "base/record_field.h"

bool reportLoginRefusal(const char* failed, const CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    if (pRspInfo == nullptr || pRspInfo->ErrorID == 0) return false;
    char text[512];
    // snprintf keeps at most 511 bytes and the NUL, so an overlong line loses chain and requestid
    // first.
    std::snprintf(text, sizeof text, "%s, errorcode=%d errormsg=%.*s requestid=%d chain=%d", failed, pRspInfo->ErrorID,
                  RECORD_FIELD(pRspInfo->ErrorMsg), nRequestID, bIsLast ? 1 : 0);
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
    gCallbackObj.triggerEvent(NUVTRADE_EVENT_LOGIN_FAILED, text);
    return true;
}
