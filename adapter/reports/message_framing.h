// Host message framing: the header-and-body layout (A) of every answer and
// report, and the API failure message (B) that echoes a command's header.
//
// Layout A:  TYPE@LSC@@@RESULT@@@@ 0x01 [body fields joined by '@']
//            |    |     |              LSC: 'G' + order reference without
//            8    <=13  5              its leading spaces and zeros
// Layout B:  f0@f1@f2@f3@RESULT@f5@f6&   (f = the command's header fields)
//
// Every builder writes at the start of, or appends to, the NUL-terminated text
// in a caller's buffer, never at or past buf + size, and always leaves the
// text NUL-terminated; what does not fit is cut off.
#ifndef NUVTRADE_REPORTS_MESSAGE_FRAMING_H
#define NUVTRADE_REPORTS_MESSAGE_FRAMING_H

#include <cstddef>
#include <string_view>

#include "nuvtrade/host_codes.h"

class MessageWriter;

// Message types and result codes, as the host knows them.
inline constexpr std::string_view kOrderMessage = NUVTRADE_MESSAGE_ORDER;
inline constexpr std::string_view kCancelMessage = NUVTRADE_MESSAGE_CANCEL;
inline constexpr std::string_view kModifyMessage = NUVTRADE_MESSAGE_MODIFY;
inline constexpr std::string_view kTradeMessage = NUVTRADE_MESSAGE_TRADE;
inline constexpr std::string_view kResultOk = NUVTRADE_RESULT_OK;
inline constexpr std::string_view kResultInsertFailed = NUVTRADE_RESULT_INSERT_FAILED;
inline constexpr std::string_view kResultNetworkFailed = NUVTRADE_RESULT_NETWORK_FAILED;
inline constexpr std::string_view kResultCancelFailed = NUVTRADE_RESULT_CANCEL_FAILED;
inline constexpr std::string_view kResultModifyFailed = NUVTRADE_RESULT_MODIFY_FAILED;

// The longest layout-A header: the type, '@', 'G' and an order reference of
// up to refChars characters, "@@@", the result code, "@@@@" and 0x01.
constexpr std::size_t longestHeader(std::size_t refChars) {
    return kOrderMessage.size() + 1 + 1 + refChars + 3 + kResultOk.size() + 5;
}
static_assert(kOrderMessage.size() == kCancelMessage.size() && kOrderMessage.size() == kModifyMessage.size() &&
              kOrderMessage.size() == kTradeMessage.size());
static_assert(kResultOk.size() == kResultInsertFailed.size() && kResultOk.size() == kResultNetworkFailed.size() &&
              kResultOk.size() == kResultCancelFailed.size() && kResultOk.size() == kResultModifyFailed.size());

// Writes the layout-A header for an order reference into buf, which holds the
// empty text. 'G' is put before the reference's significant part unless that
// part already begins with 'G'. Returns the header's full length, the 0x01
// byte included; it fitted when the result is below size.
std::size_t makeHeader(char* buf, std::size_t size, std::string_view type, std::string_view orderRef,
                       std::string_view resultCode);

// The order reference without its leading spaces and zeros.
inline std::string_view significantOrderRef(std::string_view orderRef) {
    std::size_t i = 0;
    while (i < orderRef.size() && (orderRef[i] == ' ' || orderRef[i] == '0')) ++i;
    return orderRef.substr(i);
}

// The same header through a writer (MessageWriter or ProvenWriter).
template <class Writer>
void writeHeader(Writer& w, std::string_view type, std::string_view orderRef, std::string_view resultCode) {
    w.append(type);
    w.put('@');
    const std::string_view ref = significantOrderRef(orderRef);
    if (ref.empty() || ref.front() != 'G') w.put('G');
    w.append(ref);
    w.append("@@@");
    w.append(resultCode);
    w.append("@@@@\x01");
}

// Writes the layout-B message into buf, which holds the empty text: the
// command's header fields 0 to 6 (field 4 replaced by resultCode) joined by
// '@', closed by '&'. header points at seven or more NUL-terminated fields.
// Returns the message's full length, the '&' included; the message is whole
// only when the result is below size, and a cut one must not be sent.
std::size_t makeErrorMessage(char* buf, std::size_t size, char* const* header, std::string_view resultCode);

// Rewrites a front date YYYYMMDD as YYYY-MM-DD into dest (10 bytes, no NUL)
// and returns 10. A date that is not eight characters long is copied as it
// stands (up to eight characters) and its length returned.
std::size_t formatDate(char* dest, std::string_view frontDate);

#endif
