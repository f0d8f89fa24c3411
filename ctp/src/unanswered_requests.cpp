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

// An order's exchange and exchange number, as one key.
template <size_t ExchangeRoom, size_t SysIdRoom>
std::string sysIdKey(const char (&exchange)[ExchangeRoom], const char (&sysId)[SysIdRoom]) {
    return std::string(exchange, strnlen(exchange, ExchangeRoom)) + ' ' + std::string(significant(sysId, SysIdRoom));
}

}  // namespace

bool sameOrderRef(const char* a, const char* b) {
    return significant(a, sizeof(TThostFtdcOrderRefType)) == significant(b, sizeof(TThostFtdcOrderRefType));
}

void UnansweredRequests::sessionOpened(int frontId, int sessionId) {
    frontId_ = frontId;
    sessionId_ = sessionId;
    highestRef_.erase({frontId, sessionId});
}

void UnansweredRequests::written(const Request& request, int flowSeen) {
    requests_.push_back(Entry{request, frontId_, sessionId_, flowSeen, false});
}

void UnansweredRequests::linkLost() {
    for (Entry& entry : requests_) entry.carried = true;
}

bool UnansweredRequests::anyCarried() const {
    return std::any_of(requests_.begin(), requests_.end(), [](const Entry& e) { return e.carried; });
}

bool UnansweredRequests::observe(const wire::Notice& notice) {
    if (requests_.empty() && followedOrders_.empty()) return false;
    if (notice.kind == NoticeKind::RspOrderInsert || notice.kind == NoticeKind::RspOrderAction) {
        // An answer goes to the connection that asked: never a carried request's.
        RequestKind kind = askedBy(notice.kind);
        auto it = std::find_if(requests_.begin(), requests_.end(), [&](const Entry& e) {
            return !e.carried && e.request.kind == kind && e.request.requestId == notice.requestId;
        });
        if (it != requests_.end()) requests_.erase(it);
        return false;
    }
    // A later notice of a followed order may answer a carried action too.
    bool concerns = followed(notice);
    if (auto* order = std::get_if<CThostFtdcOrderField>(&notice.body); order && notice.kind == NoticeKind::RtnOrder)
        concerns = orderSeen(*order, notice.flowSequence) || concerns;
    else if (notice.kind == NoticeKind::ErrRtnOrderInsert || notice.kind == NoticeKind::ErrRtnOrderAction)
        concerns = errorSeen(notice) || concerns;
    return concerns;
}

bool UnansweredRequests::followed(const wire::Notice& notice) const {
    if (auto* order = std::get_if<CThostFtdcOrderField>(&notice.body))
        return followedOrders_.count({order->FrontID, order->SessionID,
                                      std::string(significant(order->OrderRef, sizeof order->OrderRef))}) > 0;
    if (auto* trade = std::get_if<CThostFtdcTradeField>(&notice.body))
        return followedSysIds_.count(sysIdKey(trade->ExchangeID, trade->OrderSysID)) > 0;
    return false;
}

bool UnansweredRequests::orderSeen(const CThostFtdcOrderField& order, int sequence) {
    std::string_view ref = significant(order.OrderRef, sizeof order.OrderRef);
    // References rise within a session, so only an order newer than every
    // one seen of its session can be the answer to an insert sent without a
    // reference.
    std::string& highest = highestRef_[{order.FrontID, order.SessionID}];
    bool newest = laterRef(ref, highest);
    if (newest) highest = std::string(ref);
    bool insertFound = false, concernsCarried = false;
    for (auto it = requests_.begin(); it != requests_.end();) {
        bool answered = false;
        // Notices numbered before the request was written answer something else.
        bool after = sequence <= 0 || sequence > it->flowSeen;
        if (auto* insert = std::get_if<CThostFtdcInputOrderField>(&it->request.body)) {
            bool ours = order.FrontID == it->frontId && order.SessionID == it->sessionId;
            // An insert sent without a reference gets the front's number.
            answered = ours && after && !insertFound &&
                       (sameOrderRef(insert->OrderRef, order.OrderRef) ||
                        (newest && significant(insert->OrderRef, sizeof insert->OrderRef).empty()));
            insertFound = insertFound || answered;
            if (answered && it->carried) {
                followedOrders_.insert({order.FrontID, order.SessionID, std::string(ref)});
                followedSysIds_.insert(sysIdKey(order.ExchangeID, order.OrderSysID));
            }
        } else if (auto* action = std::get_if<CThostFtdcInputOrderActionField>(&it->request.body)) {
            answered = after && showsDone(*action, order);
        }
        concernsCarried = concernsCarried || (answered && it->carried);
        it = answered ? requests_.erase(it) : it + 1;
    }
    return concernsCarried;
}

// A carried request the front refused: its answer went with the lost link,
// its error notice is in the flow. Live requests get their answer first.
bool UnansweredRequests::errorSeen(const wire::Notice& notice) {
    auto matches = [&](const Entry& e) {
        if (!e.carried || (notice.flowSequence > 0 && notice.flowSequence <= e.flowSeen)) return false;
        if (auto* in = std::get_if<CThostFtdcInputOrderField>(&notice.body)) {
            auto* insert = std::get_if<CThostFtdcInputOrderField>(&e.request.body);
            return insert && !significant(insert->OrderRef, sizeof insert->OrderRef).empty() &&
                   sameOrderRef(insert->OrderRef, in->OrderRef) &&
                   std::strncmp(insert->InvestorID, in->InvestorID, sizeof in->InvestorID) == 0;
        }
        auto* refused = std::get_if<CThostFtdcOrderActionField>(&notice.body);
        auto* action = std::get_if<CThostFtdcInputOrderActionField>(&e.request.body);
        if (!refused || !action || refused->ActionFlag != action->ActionFlag) return false;
        if (!significant(action->OrderSysID, sizeof action->OrderSysID).empty())
            return significant(action->OrderSysID, sizeof action->OrderSysID) ==
                   significant(refused->OrderSysID, sizeof refused->OrderSysID);
        return action->FrontID == refused->FrontID && action->SessionID == refused->SessionID &&
               sameOrderRef(action->OrderRef, refused->OrderRef);
    };
    auto it = std::find_if(requests_.begin(), requests_.end(), matches);
    if (it == requests_.end()) return false;
    requests_.erase(it);
    return true;
}

std::vector<wire::SessionIdentity> UnansweredRequests::fenceCarried(int room) {
    std::vector<wire::SessionIdentity> sessions;
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (!it->carried) continue;
        auto same = [&](const wire::SessionIdentity& s) {
            return s.frontId == it->frontId && s.sessionId == it->sessionId;
        };
        bool known = std::any_of(sessions.begin(), sessions.end(), same);
        if (!known && int(sessions.size()) < room) {
            sessions.push_back({it->frontId, it->sessionId});
            known = true;
        }
        it->fenced = known;
    }
    return sessions;
}

std::vector<std::pair<Request, bool>> UnansweredRequests::takeCarried() {
    std::vector<std::pair<Request, bool>> taken;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (!it->carried) {
            ++it;
            continue;
        }
        taken.emplace_back(std::move(it->request), it->fenced);
        it = requests_.erase(it);
    }
    followedOrders_.clear();
    followedSysIds_.clear();
    return taken;
}

std::vector<Request> UnansweredRequests::takeAll() {
    std::vector<Request> taken;
    for (Entry& entry : requests_) taken.push_back(std::move(entry.request));
    requests_.clear();
    followedOrders_.clear();
    followedSysIds_.clear();
    return taken;
}

}  // namespace nuvtrade
