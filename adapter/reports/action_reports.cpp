// The front's answers to cancels and modifies: header-only "CANCEL01" or
// "MODIFY01" messages, told apart by the action record's ActionFlag.
#include <cstdio>

#include "base/CallbackWrapper.h"
#include "base/record_field.h"
#include "base/text_widths.h"
#include "reports/front_answers.h"
#include "reports/message_framing.h"
#include "reports/message_writer.h"
#include "reports/response_info.h"

namespace {

constexpr std::string_view kActionAnswer = "OnRspOrderAction";
constexpr std::string_view kActionError = "OnErrRtnOrderAction";
constexpr std::string_view kOrderRefLabel = "() : OrderRef=";
constexpr std::string_view kCodeLabel = ", code=";
constexpr std::string_view kMsgLabel = ", msg=";
constexpr std::string_view kFlagLabel = ", ActionFlag '";
constexpr std::string_view kNoAnswer = "' is neither cancel nor modify; no answer sent";
constexpr std::string_view kMissingInfo = ", answer without response information";

// One buffer holds the answer's header and the log lines around it, one at a
// time. The longest line is an error notice's, with the whole error text.
constexpr std::size_t kActionBuffer = 512;
// The whole array width, so an upper bound for the reference's length in the sums below.
constexpr std::size_t kOrderRefChars = sizeof(CThostFtdcInputOrderActionField::OrderRef);
// Both action records are measured by this one constant; with different widths the sums would
// cover just one of them.
static_assert(sizeof(CThostFtdcOrderActionField::OrderRef) == kOrderRefChars);
// The error name has 19 characters and the answer name 16, so a line summed with the error name
// also covers the same line under the answer name.
static_assert(kActionError.size() >= kActionAnswer.size());
// Strictly below the buffer size, here and in the next checks, because the closing NUL needs a
// byte as well.
static_assert(kActionError.size() + kOrderRefLabel.size() + kOrderRefChars + kCodeLabel.size() + kLongestWhole +
                  kMsgLabel.size() + sizeof(CThostFtdcRspInfoField::ErrorMsg) <
              kActionBuffer);
static_assert(kActionError.size() + kOrderRefLabel.size() + kOrderRefChars + kFlagLabel.size() + kCodeChars +
                  kNoAnswer.size() <
              kActionBuffer);
// A 13-byte reference gives 8 + 1 + 1 + 13 + 3 + 5 + 5 = 36 bytes.
static_assert(longestHeader(kOrderRefChars) < kActionBuffer);
static_assert(kActionAnswer.size() + kOrderRefLabel.size() + kOrderRefChars + kMissingInfo.size() < kActionBuffer);
// "onrsporderaction撤单失败返回" and "onrsporderaction撤单成功返回", the same for
// a cancel and a modify.
constexpr const char* kActionFailedLog = "onrsporderaction\xb3\xb7\xb5\xa5\xca\xa7\xb0\xdc\xb7\xb5\xbb\xd8";
constexpr const char* kActionDoneLog = "onrsporderaction\xb3\xb7\xb5\xa5\xb3\xc9\xb9\xa6\xb7\xb5\xbb\xd8";

// Message type and failure code are chosen together, so an answer cannot pair a cancel's type with
// a modify's code.
struct ActionKind {
    std::string_view messageType;
    std::string_view failureCode;
};

// Delete '0' is a cancel, modify '3' a modify; any other flag has no message.
const ActionKind* actionKindOf(char actionFlag) {
    // Static, because the caller keeps the returned pointer after this function ends.
    static const ActionKind cancel{kCancelMessage, kResultCancelFailed};
    static const ActionKind modify{kModifyMessage, kResultModifyFailed};
    return actionFlag == '0' ? &cancel : actionFlag == '3' ? &modify : nullptr;
}

// Writes each part by its length, since a view need not end in a NUL; parts left at their empty
// default are skipped.
void printLine(std::string_view a, std::string_view b = {}, std::string_view c = {}, std::string_view d = {}) {
    for (std::string_view part : {a, b, c, d}) {
        if (!part.empty()) std::fwrite(part.data(), 1, part.size(), stdout);
    }
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// "<name>() : OrderRef=%s, code=%d" and, with withText, ", msg=%s".
void logAction(char* buf, std::string_view name, std::string_view orderRef, const CThostFtdcRspInfoField* info,
               bool withText) {
    buf[0] = '\0';
    MessageWriter w(buf, kActionBuffer);
    w.append(name);
    w.append(kOrderRefLabel);
    w.append(orderRef);
    if (info == nullptr) {
        w.append(kMissingInfo);
        return gCallbackObj.log(NUVTRADE_LOG_LEVEL, buf);
    }
    w.append(kCodeLabel);
    w.whole(errorOf(info));
    if (withText) {
        w.append(kMsgLabel);
        w.append(errorTextOf(info));
    }
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, buf);
}

void logUnknownFlag(char* buf, std::string_view name, std::string_view orderRef, char actionFlag) {
    buf[0] = '\0';
    MessageWriter w(buf, kActionBuffer);
    w.append(name);
    w.append(kOrderRefLabel);
    w.append(orderRef);
    w.append(kFlagLabel);
    w.put(actionFlag);
    w.append(kNoAnswer);
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, buf);
}

// Sends a header with no body after it. A failed cancel with reference "  0012" goes out as
// CANCEL01@G12@@@20014@@@@ and the 0x01 byte.
void sendAnswer(char* buf, const ActionKind& kind, std::string_view orderRef, bool failed) {
    buf[0] = '\0';
    makeHeader(buf, kActionBuffer, kind.messageType, orderRef, failed ? kind.failureCode : kResultOk);
    gCallbackObj.sendString(0, buf);
}

}  // namespace

void reportActionAnswer(const CThostFtdcInputOrderActionField* pInputOrderAction,
                        const CThostFtdcRspInfoField* pRspInfo) {
    char buf[kActionBuffer] = {};
    const bool failed = answerFailed(pRspInfo);
    if (pRspInfo != nullptr && failed) {
        char code[kWholeChars];
        printLine(">>>>>OnRspOrderAction: ", std::string_view(code, formatWhole(code, pRspInfo->ErrorID)), "  ",
                  errorTextOf(pRspInfo));
    }
    if (pInputOrderAction == nullptr)
        return gCallbackObj.log(NUVTRADE_LOG_LEVEL, "OnRspOrderAction() : answer without its action record");
    const std::string_view orderRef = recordField(pInputOrderAction->OrderRef);
    const ActionKind* kind = actionKindOf(pInputOrderAction->ActionFlag);
    if (kind == nullptr) return logUnknownFlag(buf, kActionAnswer, orderRef, pInputOrderAction->ActionFlag);
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, failed ? kActionFailedLog : kActionDoneLog);
    sendAnswer(buf, *kind, orderRef, failed);
    if (failed) logAction(buf, kActionAnswer, orderRef, pRspInfo, false);
}

// The answer is always a failure, since a notice with error code 0 leaves at the first check,
// before the record is looked at. A sent answer stands between two log lines, the first with the
// error text and the second without; each step rewrites buf from its start.
void reportActionError(const CThostFtdcOrderActionField* pOrderAction, const CThostFtdcRspInfoField* pRspInfo) {
    char buf[kActionBuffer] = {};
    if (errorOf(pRspInfo) == 0) return;
    if (pOrderAction == nullptr) return printLine(">>>>>pOrderAction is null");
    const std::string_view orderRef = recordField(pOrderAction->OrderRef);
    // Logged before the flag is examined, so a notice with an unknown flag still leaves its code
    // and error text in the log.
    logAction(buf, kActionError, orderRef, pRspInfo, true);
    const ActionKind* kind = actionKindOf(pOrderAction->ActionFlag);
    if (kind == nullptr) return logUnknownFlag(buf, kActionError, orderRef, pOrderAction->ActionFlag);
    sendAnswer(buf, *kind, orderRef, true);
    logAction(buf, kActionError, orderRef, pRspInfo, false);
}
