/*
 * Builds the notices with which a client answers its own order requests after the link is lost.
 * networkFailureNotices picks the case from the type held in the request body and pairs an answer
 * with an error notice, both taking their code and text from networkFailureInfo. The client
 * dispatches them in vector order, so the answer's callback runs before the error notice's.
 */
#include "network_failure.h"

#include "wire/action_echo.h"

#include <cstdio>
#include <cstring>

namespace nuvtrade {
namespace {

using wire::Notice;
using wire::NoticeKind;

// GBK texts: "网络连接断开，请求未发出" and "网络连接断开，请求未获应答".
constexpr const char* kTextNotSent =
    "\xcd\xf8\xc2\xe7\xc1\xac\xbd\xd3\xb6\xcf\xbf\xaa\xa3\xac\xc7\xeb\xc7\xf3\xce\xb4\xb7\xa2\xb3\xf6";
constexpr const char* kTextNoAnswer =
    "\xcd\xf8\xc2\xe7\xc1\xac\xbd\xd3\xb6\xcf\xbf\xaa\xa3\xac\xc7\xeb\xc7\xf3\xce\xb4\xbb\xf1\xd3\xa6\xb4\xf0";

Notice failureNotice(NoticeKind kind, const wire::Request& request, int errorId) {
    Notice notice;
    notice.kind = kind;
    // Only the two Rsp kinds carry the request id; the ErrRtn callbacks have no parameter for it,
    // so those notices get 0.
    notice.requestId = kind == NoticeKind::RspOrderInsert || kind == NoticeKind::RspOrderAction ? request.requestId : 0;
    notice.isLast = true;
    notice.hasRspInfo = true;
    notice.rspInfo = networkFailureInfo(errorId);
    return notice;
}

// The action error notice's record: what the action asked, with the error.
CThostFtdcOrderActionField actionRecord(const CThostFtdcInputOrderActionField& in, int errorId) {
    CThostFtdcOrderActionField r = wire::actionEcho(in);
    // The destination's size sets the length, so the input's array must be at least as long.
    std::memcpy(r.BrokerID, in.BrokerID, sizeof r.BrokerID);
    std::memcpy(r.InvestorID, in.InvestorID, sizeof r.InvestorID);
    std::snprintf(r.StatusMsg, sizeof r.StatusMsg, "%s", networkFailureInfo(errorId).ErrorMsg);
    return r;
}

}  // namespace

CThostFtdcRspInfoField networkFailureInfo(int errorId) {
    CThostFtdcRspInfoField info = {};
    info.ErrorID = errorId;
    // Any number other than kErrorNotSent gets the no-answer text, while ErrorID keeps the number
    // passed in.
    std::snprintf(info.ErrorMsg, sizeof info.ErrorMsg, "%s", errorId == kErrorNotSent ? kTextNotSent : kTextNoAnswer);
    return info;
}

std::vector<Notice> networkFailureNotices(const wire::Request& request, int errorId) {
    std::vector<Notice> notices;
    // A body of any other type matches neither branch and gives an empty vector, so the caller's
    // loop makes no callback.
    if (auto* insert = std::get_if<CThostFtdcInputOrderField>(&request.body)) {
        notices.push_back(failureNotice(NoticeKind::RspOrderInsert, request, errorId));
        notices.back().body = *insert;
        notices.push_back(failureNotice(NoticeKind::ErrRtnOrderInsert, request, errorId));
        notices.back().body = *insert;
    } else if (auto* action = std::get_if<CThostFtdcInputOrderActionField>(&request.body)) {
        notices.push_back(failureNotice(NoticeKind::RspOrderAction, request, errorId));
        notices.back().body = *action;
        notices.push_back(failureNotice(NoticeKind::ErrRtnOrderAction, request, errorId));
        // dispatchNotice looks for a CThostFtdcOrderActionField under this kind; with the input
        // record as the body the callback would get a null pointer.
        notices.back().body = actionRecord(*action, errorId);
    }
    return notices;
}

}  // namespace nuvtrade
