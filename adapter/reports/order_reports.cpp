// Order and trade notices from the front become order state, cancelled-order
// and trade reports.
#include <algorithm>
#include <cstring>

#include "base/CallbackWrapper.h"
#include "base/record_field.h"
#include "reports/front_answers.h"
#include "reports/message_framing.h"
#include "reports/message_writer.h"
#include "reports/proven_writer.h"
#include "reports/report_bodies.h"

namespace {

constexpr std::size_t kReportBuffer = 512;
// Its largest content: a header with the longest order reference and the
// longest of the three bodies, then the NUL. The notice's log line written
// into it first is shorter.
constexpr std::size_t kLongestNoticeHeader = longestHeader(sizeof(CThostFtdcOrderField::OrderRef));
static_assert(kLongestNoticeHeader + std::max({bodywidth::kOrder, bodywidth::kCancel, bodywidth::kTrade}) <
              kReportBuffer);
static_assert(kProvenReportSize <= kReportBuffer);  // the reports are written unchecked
// "onrtnorder撤单返回"
constexpr const char* kCancelReturnedLog = "onrtnorder\xb3\xb7\xb5\xa5\xb7\xb5\xbb\xd8";

enum class OrderReport { None, State, Cancelled };

// Which report a notice gives: working and filled orders their state, a
// cancelled order its cancel report; an undetermined state only once the
// exchange has numbered the order.
OrderReport reportFor(const CThostFtdcOrderField& order) {
    switch (order.OrderStatus) {
    case '0':
    case '1':
    case '2':
    case '3': return OrderReport::State;
    case 'a': return recordField(order.OrderSysID).empty() ? OrderReport::None : OrderReport::State;
    case '5': return OrderReport::Cancelled;
    default: return OrderReport::None;
    }
}

constexpr std::string_view kNoticeLogStatus = "OnRtnOrder() - OrderStatus:";
constexpr std::string_view kNoticeLogRef = " OrderRef:";
static_assert(kNoticeLogStatus.size() + kCodeChars + kNoticeLogRef.size() + sizeof(CThostFtdcOrderField::OrderRef) <
              kReportBuffer);

void logNotice(char* buf, const CThostFtdcOrderField& order) {
    ProvenWriter w(buf);
    w.append(kNoticeLogStatus);
    w.put(order.OrderStatus);
    w.append(kNoticeLogRef);
    w.field(order.OrderRef);
    w.finish();
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, buf);
}

}  // namespace

void reportOrderNotice(const CThostFtdcOrderField* pOrder) {
    if (pOrder == nullptr)
        return gCallbackObj.log(NUVTRADE_LOG_LEVEL, "OnRtnOrder() - order notice without its record");
    char buf[kReportBuffer];
    logNotice(buf, *pOrder);
    switch (reportFor(*pOrder)) {
    case OrderReport::None: return;
    case OrderReport::State: writeOrderReport(buf, *pOrder); break;
    case OrderReport::Cancelled:
        gCallbackObj.log(NUVTRADE_LOG_LEVEL, kCancelReturnedLog);
        writeCancelReport(buf, *pOrder);
        break;
    }
    gCallbackObj.sendString(0, buf);
}

void reportTradeNotice(const CThostFtdcTradeField* pTrade) {
    if (pTrade == nullptr)
        return gCallbackObj.log(NUVTRADE_LOG_LEVEL, "OnRtnTrade() - trade notice without its record");
    char buf[kReportBuffer];
    writeTradeReport(buf, *pTrade);
    gCallbackObj.sendString(0, buf);
}
