// The front's error numbers and their texts (GBK), as real fronts send them.
#ifndef NUVTRADE_SIMFRONT_ERRORS_H
#define NUVTRADE_SIMFRONT_ERRORS_H

#include "ThostFtdcUserApiStruct.h"

namespace simfront {

enum ErrorId : int {
    kNoError = 0,
    kInvalidLogin = 3,
    kNotLoggedIn = 6,
    kChangeOtherPassword = 10,
    kOldPasswordMismatch = 14,
    kBadField = 15,
    kInstrumentNotFound = 16,
    kDuplicateOrderRef = 22,
    kBadOrderActionField = 23,
    kOrderNotFound = 25,
    kUnsuitableOrderStatus = 26,
    kUnsupportedFunction = 27,
    kOverClosePosition = 30,
    kInsufficientMoney = 31,
    kSettlementNotConfirmed = 42,
    kOverCloseTodayPosition = 50,
    kOverCloseYesterdayPosition = 51,
    kAuthenticationFailed = 63,
    kNotAuthenticated = 64,
};

// The GBK text of an error number; "" for one the front never sends.
const char* errorText(int errorId);

// A response-information record for the error.
CThostFtdcRspInfoField rspInfo(int errorId);

}  // namespace simfront

#endif
