// The bodies of the order state report (27 fields), the cancelled-order report
// (19 fields) and the trade report (21 fields). Each appends at the end of the
// text in buf (just after a header's 0x01 byte), never writes at or past
// buf + size, and leaves the text NUL-terminated. Contract codes go back to
// host codes through the code map; an unmapped instrument is written under the
// front's own codes. No heap memory is used.
#ifndef NUVTRADE_REPORTS_REPORT_BODIES_H
#define NUVTRADE_REPORTS_REPORT_BODIES_H

#include <algorithm>
#include <cstddef>

#include "ThostFtdcUserApiStruct.h"
#include "base/number_format.h"
#include "base/text_widths.h"
#include "refdata/CodeBean.h"
#include "reports/message_framing.h"

// The longest text of each body, field by field as the writers put them
// (empty fields add nothing; a record text field counts its whole width, see
// text_widths.h), and one '@' between every two fields. The contract and, in
// a cancel, the exchange come from the code map or, unmapped, the record.
namespace bodywidth {
using O = CThostFtdcOrderField;
using T = CThostFtdcTradeField;
inline constexpr std::size_t kContract = std::max(sizeof(CodeBean::qbCode), sizeof(O::InstrumentID));
inline constexpr std::size_t kExchange = std::max(sizeof(CodeBean::exchangeID), sizeof(O::ExchangeID));
inline constexpr std::size_t kLocalSystemCode = 1 + sizeof(O::OrderRef);  // 'G' and the reference
inline constexpr std::size_t kDate = 10;                                  // YYYY-MM-DD

inline constexpr std::size_t kOrder = sizeof(O::InvestorID) + kLocalSystemCode + sizeof(O::OrderSysID)    // 0, 3, 4
                                      + sizeof(O::ExchangeID) + kContract + kCodeChars                    // 8 to 10
                                      + kLongestWhole + kLongestG + kCodeChars                            // 11, 12, 16
                                      + kDate + sizeof(O::InsertTime) + kCodeChars                        // 18, 19, 21
                                      + kLongestG + kCodeChars + kCodeChars                               // 24 to 26
                                      + NUVTRADE_ORDER_BODY_FIELDS - 1;                                   // '@'
inline constexpr std::size_t kCancel = sizeof(O::InvestorID) + sizeof(O::OrderSysID)                      // 0, 3
                                       + kExchange + kContract + kCodeChars                               // 5 to 7
                                       + kLongestWhole + kLongestG                                        // 8, 9
                                       + kLongestWhole + kLongestWhole + kCodeChars                       // 10, 11, 13
                                       + kDate + sizeof(O::CancelTime) + kResultOk.size()                 // 15 to 17
                                       + NUVTRADE_CANCEL_BODY_FIELDS - 1;                                 // '@'
inline constexpr std::size_t kTrade = sizeof(T::InvestorID) + sizeof(T::TradeID) + sizeof(T::OrderSysID)  // 0, 2, 3
                                      + kLocalSystemCode + sizeof(T::ExchangeID) + kContract              // 5 to 7
                                      + kCodeChars + kLongestWhole + kLongestG                            // 8 to 10
                                      + kDate + sizeof(T::TradeTime) + kCodeChars                         // 11, 12, 20
                                      + NUVTRADE_TRADE_BODY_FIELDS - 1;                                   // '@'
}  // namespace bodywidth

void appendOrderBody(char* buf, std::size_t size, const CThostFtdcOrderField& order);
void appendCancelBody(char* buf, std::size_t size, const CThostFtdcOrderField& order);
void appendTradeBody(char* buf, std::size_t size, const CThostFtdcTradeField& trade);

// The room a whole report (header and body) needs when written without
// bounds checks: the longest header and body, the most a number's formatter
// may take beyond the text at any position, and the NUL.
inline constexpr std::size_t kProvenReportSize = longestHeader(sizeof(CThostFtdcOrderField::OrderRef)) +
                                                 std::max({bodywidth::kOrder, bodywidth::kCancel, bodywidth::kTrade}) +
                                                 kPriceChars + 1;
static_assert(kPriceChars >= kWholeChars && kPriceChars >= 10);  // the widest formatter room (a date is 10)

// The whole report into buf, which holds kProvenReportSize bytes or more,
// NUL-terminated; returns its length. The paths the notices take.
std::size_t writeOrderReport(char* buf, const CThostFtdcOrderField& order);
std::size_t writeCancelReport(char* buf, const CThostFtdcOrderField& order);
std::size_t writeTradeReport(char* buf, const CThostFtdcTradeField& trade);

#endif
