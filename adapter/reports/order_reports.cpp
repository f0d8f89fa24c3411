// Order and trade notices from the front become order state, cancelled-order
// and trade reports.
#include <algorithm>
#include <cstring>

#include "base/CallbackWrapper.h"
#include "base/record_field.h"
#include "reports/front_answers.h"
#include "reports/message_framing.h"
#include "reports/message_writer.h"
#include "reports/report_bodies.h"

namespace {

constexpr std::size_t kReportBuffer = 512;
// Its largest content: a header with the longest order reference and the
// longest of the three bodies, then the NUL. The notice's log line written
// into it first is shorter.
constexpr std::size_t kLongestNoticeHeader = longestHeader(sizeof(CThostFtdcOrderField::OrderRef));
static_assert(kLongestNoticeHeader + std::max({bodywidth::kOrder, bodywidth::kCancel, bodywidth::kTrade}) <
              kReportBuffer);
// "onrtnorder撤单返回"
constexpr const char* kCancelReturnedLog = "onrtnorder\xb3\xb7\xb5\xa5\xb7\xb5\xbb\xd8";

enum class OrderReport { None, State, Cancelled };

// Which report a notice gives: working and filled orders their state, a
// cancelled order its cancel report; an undetermined state only once the
// exchange has numbered the order.
OrderReport reportFor(const CThostFtdcOrderField& order) {
    switch (order.OrderStatus) {
        case '0': case '1': case '2': case '3': return OrderReport::State;
        case 'a': return recordField(order.OrderSysID).empty() ? OrderReport::None : OrderReport::State;
        case '5': return OrderReport::Cancelled;
        default: return OrderReport::None;
    }
}

void logNotice(char* buf, const CThostFtdcOrderField& order) {
    MessageWriter w(buf, kReportBuffer);
    w.append("OnRtnOrder() - OrderStatus:");
    w.put(order.OrderStatus);
    w.append(" OrderRef:");
    w.append(recordField(order.OrderRef));
    gCallbackObj.log(2, buf);
}

}  // namespace

void reportOrderNotice(const CThostFtdcOrderField* pOrder) {
    if (pOrder == nullptr) return gCallbackObj.log(2, "OnRtnOrder() - order notice without its record");
    char buf[kReportBuffer];  // the writers read it up to its first NUL only
    buf[0] = '\0';
    logNotice(buf, *pOrder);
    buf[0] = '\0';
    switch (reportFor(*pOrder)) {
        case OrderReport::None:
            return;
        case OrderReport::State:
            makeHeader(buf, sizeof buf, kOrderMessage, recordField(pOrder->OrderRef), kResultOk);
            appendOrderBody(buf, sizeof buf, *pOrder);
            break;
        case OrderReport::Cancelled:
            gCallbackObj.log(2, kCancelReturnedLog);
            makeHeader(buf, sizeof buf, kCancelMessage, recordField(pOrder->OrderRef), kResultOk);
            appendCancelBody(buf, sizeof buf, *pOrder);
            break;
    }
    gCallbackObj.sendString(0, buf);
}

void reportTradeNotice(const CThostFtdcTradeField* pTrade) {
    if (pTrade == nullptr) return gCallbackObj.log(2, "OnRtnTrade() - trade notice without its record");
    char buf[kReportBuffer];  // the writers read it up to its first NUL only
    buf[0] = '\0';
    makeHeader(buf, sizeof buf, kTradeMessage, recordField(pTrade->OrderRef), kResultOk);
    appendTradeBody(buf, sizeof buf, *pTrade);
    gCallbackObj.sendString(0, buf);
}
