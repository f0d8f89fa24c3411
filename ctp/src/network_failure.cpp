/*
 * Builds, on the client's side, the pair of notices that closes an order insert or order action
 * lost with its link. The cause selects an error number and a text, and both notices of the pair
 * carry them. The functions keep no state, so the same request and cause give the same notices
 * each time.
 */
#include "network_failure.h"

#include "wire/action_echo.h"

#include <cstdio>
#include <cstring>

namespace nuvtrade {
namespace {

using wire::Notice;
using wire::NoticeKind;

// GBK texts: "网络连接断开，请求未发出", "网络连接断开，请求未获应答" and
// "会话结束，请求未获应答，前置可能已受理" (the session ended, the request got no
// answer, the front may have taken it).
constexpr const char* kTextNotSent =
    "\xcd\xf8\xc2\xe7\xc1\xac\xbd\xd3\xb6\xcf\xbf\xaa\xa3\xac\xc7\xeb\xc7\xf3\xce\xb4\xb7\xa2\xb3\xf6";
constexpr const char* kTextNoAnswer =
    "\xcd\xf8\xc2\xe7\xc1\xac\xbd\xd3\xb6\xcf\xbf\xaa\xa3\xac\xc7\xeb\xc7\xf3\xce\xb4\xbb\xf1\xd3\xa6\xb4\xf0";
constexpr const char* kTextSessionEnded =
    "\xbb\xe1\xbb\xb0\xbd\xe1\xca\xf8\xa3\xac\xc7\xeb\xc7\xf3\xce\xb4\xbb\xf1\xd3\xa6\xb4\xf0\xa3\xac\xc7\xb0\xd6"
    "\xc3\xbf\xc9\xc4\xdc\xd2\xd1\xca\xdc\xc0\xed";

Notice failureNotice(NoticeKind kind, const wire::Request& request, FailureCause cause) {
    Notice notice;
    notice.kind = kind;
    // Only the direct answer carries the caller's request number: for request 7 the answer has 7
    // and the error notice 0. The body is left for the caller to fill.
    notice.requestId = kind == NoticeKind::RspOrderInsert || kind == NoticeKind::RspOrderAction ? request.requestId : 0;
    notice.isLast = true;
    notice.hasRspInfo = true;
    notice.rspInfo = networkFailureInfo(cause);
    return notice;
}

// The action error notice's record: what the action asked, with the error.
CThostFtdcOrderActionField actionRecord(const CThostFtdcInputOrderActionField& in, FailureCause cause) {
    // The error callback for an action takes this record type, not the input record. Dispatch
    // looks the record up by type, so passing the input record on would give the callback a null
    // pointer.
    CThostFtdcOrderActionField r = wire::actionEcho(in);
    std::memcpy(r.BrokerID, in.BrokerID, sizeof r.BrokerID);
    std::memcpy(r.InvestorID, in.InvestorID, sizeof r.InvestorID);
    std::snprintf(r.StatusMsg, sizeof r.StatusMsg, "%s", networkFailureInfo(cause).ErrorMsg);
    return r;
}

}  // namespace

CThostFtdcRspInfoField networkFailureInfo(FailureCause cause) {
    CThostFtdcRspInfoField info = {};
    // Three causes share two numbers: NotAtFront and SessionEnded both give -2, and only the text
    // tells them apart.
    info.ErrorID = cause == FailureCause::NotSent ? kErrorNotSent : kErrorNoAnswer;
    const char* text = cause == FailureCause::NotSent      ? kTextNotSent
                       : cause == FailureCause::NotAtFront ? kTextNoAnswer
                                                           : kTextSessionEnded;
    std::snprintf(info.ErrorMsg, sizeof info.ErrorMsg, "%s", text);
    return info;
}

std::vector<Notice> networkFailureNotices(const wire::Request& request, FailureCause cause) {
    std::vector<Notice> notices;
    // The answer goes in before the error notice, and callers get them in that order. A request
    // that is neither an insert nor an action gives an empty vector.
    if (auto* insert = std::get_if<CThostFtdcInputOrderField>(&request.body)) {
        notices.push_back(failureNotice(NoticeKind::RspOrderInsert, request, cause));
        notices.back().body = *insert;
        notices.push_back(failureNotice(NoticeKind::ErrRtnOrderInsert, request, cause));
        notices.back().body = *insert;
    } else if (auto* action = std::get_if<CThostFtdcInputOrderActionField>(&request.body)) {
        notices.push_back(failureNotice(NoticeKind::RspOrderAction, request, cause));
        notices.back().body = *action;
        notices.push_back(failureNotice(NoticeKind::ErrRtnOrderAction, request, cause));
        notices.back().body = actionRecord(*action, cause);
    }
    return notices;
}

}  // namespace nuvtrade
