// How a refused step of the login reaches the host.
#ifndef NUVTRADE_SESSION_LOGIN_REFUSAL_H
#define NUVTRADE_SESSION_LOGIN_REFUSAL_H

#include "ThostFtdcUserApiStruct.h"

// When pRspInfo shows a refusal, logs "<failed>, errorcode=N errormsg=TEXT
// requestid=N chain=0|1", sends it as event 4 and returns true; false when
// there is no refusal (fronts may leave out the response information of an
// accepted step).
bool reportLoginRefusal(const char* failed, const CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast);

#endif
