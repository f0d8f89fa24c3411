#include "simfront/errors.h"

#include <cstdio>

namespace simfront {

const char* errorText(int errorId) {
    switch (errorId) {
    case kNoError: return "CTP:\xd5\xfd\xc8\xb7";                                       // CTP:正确
    case kInvalidLogin: return "CTP:\xb2\xbb\xba\xcf\xb7\xa8\xb5\xc4\xb5\xc7\xc2\xbc";  // CTP:不合法的登录
    case kNotLoggedIn: return "CTP:\xbb\xb9\xc3\xbb\xd3\xd0\xb5\xc7\xc2\xbc";           // CTP:还没有登录
    case kChangeOtherPassword:                                                          // CTP:修改别人的口令
        return "CTP:\xd0\xde\xb8\xc4\xb1\xf0\xc8\xcb\xb5\xc4\xbf\xda\xc1\xee";
    case kOldPasswordMismatch:  // CTP:原口令不匹配
        return "CTP:\xd4\xad\xbf\xda\xc1\xee\xb2\xbb\xc6\xa5\xc5\xe4";
    case kBadField: return "CTP:\xb1\xa8\xb5\xa5\xd7\xd6\xb6\xce\xd3\xd0\xce\xf3";    // CTP:报单字段有误
    case kInstrumentNotFound: return "CTP:\xd5\xd2\xb2\xbb\xb5\xbd\xba\xcf\xd4\xbc";  // CTP:找不到合约
    case kDuplicateOrderRef:  // CTP:报单错误：不允许重复报单
        return "CTP:\xb1\xa8\xb5\xa5\xb4\xed\xce\xf3\xa3\xba\xb2\xbb\xd4\xca\xd0\xed\xd6\xd8\xb8\xb4\xb1\xa8\xb5\xa5";
    case kBadOrderActionField:  // CTP:错误的报单操作字段
        return "CTP:\xb4\xed\xce\xf3\xb5\xc4\xb1\xa8\xb5\xa5\xb2\xd9\xd7\xf7\xd7\xd6\xb6\xce";
    case kOrderNotFound:  // CTP:撤单找不到相应报单
        return "CTP:\xb3\xb7\xb5\xa5\xd5\xd2\xb2\xbb\xb5\xbd\xcf\xe0\xd3\xa6\xb1\xa8\xb5\xa5";
    case kUnsuitableOrderStatus:  // CTP:报单已全成交或已撤销，不能再撤
        return "CTP:\xb1\xa8\xb5\xa5\xd2\xd1\xc8\xab\xb3\xc9\xbd\xbb\xbb\xf2\xd2\xd1\xb3\xb7\xcf\xfa\xa3\xac"
               "\xb2\xbb\xc4\xdc\xd4\xd9\xb3\xb7";
    case kUnsupportedFunction: return "CTP:\xb2\xbb\xd6\xa7\xb3\xd6\xb5\xc4\xb9\xa6\xc4\xdc";  // CTP:不支持的功能
    case kOverClosePosition:  // CTP:平仓量超过持仓量
        return "CTP:\xc6\xbd\xb2\xd6\xc1\xbf\xb3\xac\xb9\xfd\xb3\xd6\xb2\xd6\xc1\xbf";
    case kInsufficientMoney: return "CTP:\xd7\xca\xbd\xf0\xb2\xbb\xd7\xe3";  // CTP:资金不足
    case kSettlementNotConfirmed:                                            // CTP:结算结果未确认
        return "CTP:\xbd\xe1\xcb\xe3\xbd\xe1\xb9\xfb\xce\xb4\xc8\xb7\xc8\xcf";
    case kOverCloseTodayPosition: return "CTP:\xc6\xbd\xbd\xf1\xb2\xd6\xce\xbb\xb2\xbb\xd7\xe3";  // CTP:平今仓位不足
    case kOverCloseYesterdayPosition:
        return "CTP:\xc6\xbd\xd7\xf2\xb2\xd6\xce\xbb\xb2\xbb\xd7\xe3";  // CTP:平昨仓位不足
    case kAuthenticationFailed:                                         // CTP:客户端认证失败
        return "CTP:\xbf\xcd\xbb\xa7\xb6\xcb\xc8\xcf\xd6\xa4\xca\xa7\xb0\xdc";
    case kNotAuthenticated:  // CTP:客户端未认证
        return "CTP:\xbf\xcd\xbb\xa7\xb6\xcb\xce\xb4\xc8\xcf\xd6\xa4";
    default: return "";
    }
}

CThostFtdcRspInfoField rspInfo(int errorId) {
    CThostFtdcRspInfoField info = {};
    info.ErrorID = errorId;
    // Cuts a text too long for the field and always ends it with a zero byte. An unknown number
    // leaves the message empty but keeps its ErrorID.
    std::snprintf(info.ErrorMsg, sizeof info.ErrorMsg, "%s", errorText(errorId));
    return info;
}

}  // namespace simfront
