#include "unanswered_requests.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace nuvtrade {
namespace {

using wire::NoticeKind;
using wire::Request;
using wire::RequestKind;

// The text after leading spaces and zeros, up to its NUL or trailing spaces.
std::string_view significant(const char* text, size_t room) {
    std::string_view view(text, strnlen(text, room));
    size_t start = view.find_first_not_of(" 0");
    if (start == std::string_view::npos) return {};
    view.remove_prefix(start);
    return view.substr(0, view.find_last_not_of(' ') + 1);
}

// Order references as numbers: the longer digit string is the larger.
bool laterRef(std::string_view a, std::string_view b) { return a.size() != b.size() ? a.size() > b.size() : a > b; }

bool sameSysId(const CThostFtdcInputOrderActionField& action, const CThostFtdcOrderField& order) {
    if (action.ExchangeID[0] && std::strncmp(action.ExchangeID, order.ExchangeID, sizeof order.ExchangeID) != 0)
        return false;
    return significant(action.OrderSysID, sizeof action.OrderSysID) ==
           significant(order.OrderSysID, sizeof order.OrderSysID);
}

bool targets(const CThostFtdcInputOrderActionField& action, const CThostFtdcOrderField& order) {
    if (!significant(action.OrderSysID, sizeof action.OrderSysID).empty()) return sameSysId(action, order);
    return action.FrontID == order.FrontID && action.SessionID == order.SessionID &&
           sameOrderRef(action.OrderRef, order.OrderRef);
}

// The order's notice that shows the action carried out: a cancel ends it, a
// modify gives it the new price; a modify without a price keeps the price, so
// any later notice of the order shows it taken.
bool showsDone(const CThostFtdcInputOrderActionField& action, const CThostFtdcOrderField& order) {
    if (!targets(action, order)) return false;
    if (action.ActionFlag == THOST_FTDC_AF_Delete) return order.OrderStatus == THOST_FTDC_OST_Canceled;
    if (action.ActionFlag != THOST_FTDC_AF_Modify) return false;
    return action.LimitPrice <= 0 || order.LimitPrice == action.LimitPrice;
}

RequestKind askedBy(NoticeKind answer) {
    return answer == NoticeKind::RspOrderInsert ? RequestKind::OrderInsert : RequestKind::OrderAction;
}

}  // namespace

bool sameOrderRef(const char* a, const char* b) {
    return significant(a, sizeof(TThostFtdcOrderRefType)) == significant(b, sizeof(TThostFtdcOrderRefType));
}

void UnansweredRequests::sessionOpened(int frontId, int sessionId) {
    frontId_ = frontId;
    sessionId_ = sessionId;
    highestRef_.clear();
}

void UnansweredRequests::written(const Request& request) { requests_.push_back(request); }

void UnansweredRequests::observe(const wire::Notice& notice) {
    if (requests_.empty()) return;
    if (notice.kind == NoticeKind::RspOrderInsert || notice.kind == NoticeKind::RspOrderAction) {
        RequestKind kind = askedBy(notice.kind);
        auto it = std::find_if(requests_.begin(), requests_.end(),
                               [&](const Request& r) { return r.kind == kind && r.requestId == notice.requestId; });
        if (it != requests_.end()) requests_.erase(it);
    } else if (auto* order = std::get_if<CThostFtdcOrderField>(&notice.body);
               order && notice.kind == NoticeKind::RtnOrder) {
        orderSeen(*order);
    }
}

void UnansweredRequests::orderSeen(const CThostFtdcOrderField& order) {
    bool ours = order.FrontID == frontId_ && order.SessionID == sessionId_;
    std::string_view ref = significant(order.OrderRef, sizeof order.OrderRef);
    // References rise within a session, so only an order newer than every
    // one seen can be the answer to an insert sent without a reference.
    bool newest = ours && laterRef(ref, highestRef_);
    if (newest) highestRef_ = std::string(ref);
    bool insertFound = false;
    for (auto it = requests_.begin(); it != requests_.end();) {
        bool answered = false;
        if (auto* insert = std::get_if<CThostFtdcInputOrderField>(&it->body)) {
            // An insert sent without a reference gets the front's number.
            answered = ours && !insertFound &&
                       (sameOrderRef(insert->OrderRef, order.OrderRef) ||
                        (newest && significant(insert->OrderRef, sizeof insert->OrderRef).empty()));
            insertFound = insertFound || answered;
        } else if (auto* action = std::get_if<CThostFtdcInputOrderActionField>(&it->body)) {
            answered = showsDone(*action, order);
        }
        it = answered ? requests_.erase(it) : it + 1;
    }
}

std::vector<Request> UnansweredRequests::takeAll() {
    std::vector<Request> taken(std::make_move_iterator(requests_.begin()), std::make_move_iterator(requests_.end()));
    requests_.clear();
    return taken;
}

}  // namespace nuvtrade
