// The front's answers to order inserts: header-only "ORDER001" messages.
#include "base/CallbackWrapper.h"
#include "base/record_field.h"
#include "base/text_widths.h"
#include "reports/front_answers.h"
#include "reports/message_framing.h"
#include "reports/message_writer.h"
#include "reports/response_info.h"

namespace {

constexpr std::string_view kInsertAnswer = "OnRspOrderInsert";
constexpr std::string_view kInsertError = "OnErrRtnOrderInsert";
constexpr std::string_view kCodeLabel = "() : code=";
constexpr std::string_view kMsgLabel = " msg=";
constexpr std::string_view kOrderRefLabel = " OrderRef=";
constexpr std::string_view kMissingRecord = "() : answer without its order record, code=";
constexpr std::string_view kMissingInfo = "() : answer without response information, OrderRef=";

// One buffer holds the answer's header, then its log line. The longest line
// is a rejection's, the longer name with the whole error text and reference.
constexpr std::size_t kInsertBuffer = 256;
// Text fields count at their whole array width and the error code at its longest, so the sum holds
// for any record.
constexpr std::size_t kLongestRejection = kInsertError.size() + kCodeLabel.size() + kLongestWhole + kMsgLabel.size() +
                                          sizeof(CThostFtdcRspInfoField::ErrorMsg) + kOrderRefLabel.size() +
                                          sizeof(CThostFtdcInputOrderField::OrderRef);
// The names have 19 and 16 characters; the sums that use the longer one therefore hold for both
// callbacks.
static_assert(kInsertError.size() >= kInsertAnswer.size());
// Strictly below, which leaves the byte for the closing NUL.
static_assert(kLongestRejection < kInsertBuffer);
static_assert(kInsertError.size() + kMissingRecord.size() + kLongestWhole < kInsertBuffer);
static_assert(kInsertAnswer.size() + kMissingInfo.size() + sizeof(CThostFtdcInputOrderField::OrderRef) < kInsertBuffer);
static_assert(longestHeader(sizeof(CThostFtdcInputOrderField::OrderRef)) < kInsertBuffer);

// "<name>() : code=%d msg=%s OrderRef=%s", from the start of buf.
void logRejection(char* buf, std::size_t size, std::string_view name, const CThostFtdcRspInfoField* info,
                  const CThostFtdcInputOrderField& order) {
    buf[0] = '\0';
    MessageWriter w(buf, size);
    w.append(name);
    if (info == nullptr) {
        w.append(kMissingInfo);
    } else {
        w.append(kCodeLabel);
        w.whole(errorOf(info));
        w.append(kMsgLabel);
        w.append(errorTextOf(info));
        w.append(kOrderRefLabel);
    }
    w.append(recordField(order.OrderRef));
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, buf);
}

// An answer that names no order cannot be told to the host under any order.
void logMissingRecord(char* buf, std::size_t size, std::string_view name, const CThostFtdcRspInfoField* info) {
    MessageWriter w(buf, size);
    w.append(name);
    w.append(kMissingRecord);
    w.whole(errorOf(info));
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, buf);
}

}  // namespace

// The host is answered on success too, with "00000", while only a refusal is logged. The send
// comes first because logRejection reuses buf and overwrites the header.
void reportInsertAnswer(const CThostFtdcInputOrderField* pInputOrder, const CThostFtdcRspInfoField* pRspInfo) {
    char buf[kInsertBuffer] = {};
    if (pInputOrder == nullptr) return logMissingRecord(buf, sizeof buf, kInsertAnswer, pRspInfo);
    const bool failed = answerFailed(pRspInfo);
    makeHeader(buf, sizeof buf, kOrderMessage, recordField(pInputOrder->OrderRef),
               failed ? kResultInsertFailed : kResultOk);
    gCallbackObj.sendString(0, buf);
    if (failed) logRejection(buf, sizeof buf, kInsertAnswer, pRspInfo, *pInputOrder);
}

// The error code is tested before the record, so a notice with code 0 leaves no message and no log
// line even when its record is null. Past that test the result is always the insert failure:
// reference "000000000042" gives ORDER001@G42@@@20000@@@@ and the 0x01 byte.
void reportInsertError(const CThostFtdcInputOrderField* pInputOrder, const CThostFtdcRspInfoField* pRspInfo) {
    char buf[kInsertBuffer] = {};
    if (errorOf(pRspInfo) == 0) return;
    if (pInputOrder == nullptr) return logMissingRecord(buf, sizeof buf, kInsertError, pRspInfo);
    makeHeader(buf, sizeof buf, kOrderMessage, recordField(pInputOrder->OrderRef), kResultInsertFailed);
    gCallbackObj.sendString(0, buf);
    logRejection(buf, sizeof buf, kInsertError, pRspInfo, *pInputOrder);
}
