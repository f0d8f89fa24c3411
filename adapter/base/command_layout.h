// Where a host command line keeps what it says: fields separated by '@' (or
// '&'), numbered from 0. Every command begins with the same header block, which
// a failure message echoes; after it each operation has its own fields.
#ifndef NUVTRADE_BASE_COMMAND_LAYOUT_H
#define NUVTRADE_BASE_COMMAND_LAYOUT_H

#include "nuvtrade/host_codes.h"

// Fields 0 to 6 of every command.
namespace headerfield {
inline constexpr int kCount = 7;
inline constexpr int kMessageType = 0;
inline constexpr int kLocalSystemCode = 1;  // a marker character, then the order reference
inline constexpr int kResult = 4;           // replaced by the result code in a failure message
inline constexpr int kExchangeID = 6;
}  // namespace headerfield

// A new order; the good-till-cancel file stores it with three fields more.
namespace orderfield {
inline constexpr int kHostContract = 15;
inline constexpr int kDirection = 16;
inline constexpr int kQuantity = 17;
inline constexpr int kPrice = 18;
inline constexpr int kPriceType = 20;
inline constexpr int kTrigger = 23;
inline constexpr int kValidity = 24;
inline constexpr int kOffset = 25;
inline constexpr int kGtcInfo1 = 26;
inline constexpr int kGtcInfo2 = 27;
inline constexpr int kGtcKey = 28;
// A command holds fields 0 to 25, all of which placing an order reads.
inline constexpr int kCommandFields = NUVTRADE_ORDER_COMMAND_FIELDS;
inline constexpr int kStoredFields = 29;
}  // namespace orderfield

// A cancel: the exchange id is header field 6.
namespace cancelfield {
inline constexpr int kOrderNo = 15;
inline constexpr int kHostContract = 17;
inline constexpr int kCommandFields = NUVTRADE_CANCEL_COMMAND_FIELDS;
inline constexpr int kFieldsRead = kHostContract + 1;
}  // namespace cancelfield

// A modify: the exchange id is header field 6.
namespace modifyfield {
inline constexpr int kOrderNo = 13;
inline constexpr int kQuantity = 20;
inline constexpr int kPrice = 21;
inline constexpr int kCommandFields = NUVTRADE_MODIFY_COMMAND_FIELDS;
inline constexpr int kFieldsRead = kPrice + 1;
}  // namespace modifyfield

#endif
