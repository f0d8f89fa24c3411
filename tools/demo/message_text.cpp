/*
 * Takes the host's '@'-separated messages apart and writes them as lines a person can read.
 * describeMessage parses the text itself, then pairs the body fields by position with one of three
 * name tables, which is chosen when both the message type and the field count match. orderSysIDOf
 * works on a message that is already parsed and reads fixed positions under the same two
 * conditions. rawMessage stands apart: it escapes the text without parsing it.
 */
#include "demo/message_text.h"

#include <cstdio>
#include <iterator>

#include "nuvtrade/host_codes.h"

namespace demo {

namespace {

// Starts with one empty field, so the result is never empty and n separators give n + 1 fields:
// "a@@b" becomes "a", "", "b". Positions carry the meaning of a field, so empty ones must be kept.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Body field names by message type; "" marks a field that is always empty.
// One name for each field of the body.
const char* const kOrderNames[] = {"investor", "",     "",       "local",  "sysid", "", "",     "",         "exchange",
                                   "contract", "dir",  "volume", "price",  "",      "", "",     "type",     "",
                                   "date",     "time", "",       "status", "",      "", "stop", "validity", "offset"};
const char* const kCancelNames[] = {"investor", "",       "",          "sysid",  "",          "exchange", "contract",
                                    "dir",      "volume", "price",     "traded", "remaining", "",         "type",
                                    "",         "day",    "cancelled", "code",   ""};
const char* const kTradeNames[] = {"investor", "",    "trade",  "sysid", "",     "local", "exchange",
                                   "contract", "dir", "volume", "price", "date", "time",  "",
                                   "",         "",    "",       "",      "",     "",      "offset"};
// Names and fields are paired by index, so a table that is one entry short would label fields
// wrongly. These checks stop the build on a wrong count, though not on two names swapped.
static_assert(std::size(kOrderNames) == NUVTRADE_ORDER_BODY_FIELDS);
static_assert(std::size(kCancelNames) == NUVTRADE_CANCEL_BODY_FIELDS);
static_assert(std::size(kTradeNames) == NUVTRADE_TRADE_BODY_FIELDS);

// The lists are function statics, so the returned reference stays valid after the call. A known
// type with an unexpected field count gets the empty list, because its positions can't be relied
// on.
const std::vector<std::string>& bodyNames(const HostMessage& m) {
    static const std::vector<std::string> order(std::begin(kOrderNames), std::end(kOrderNames));
    static const std::vector<std::string> cancel(std::begin(kCancelNames), std::end(kCancelNames));
    static const std::vector<std::string> trade(std::begin(kTradeNames), std::end(kTradeNames));
    static const std::vector<std::string> none;
    if (m.type == NUVTRADE_MESSAGE_ORDER && m.body.size() == order.size()) return order;
    if (m.type == NUVTRADE_MESSAGE_CANCEL && m.body.size() == cancel.size()) return cancel;
    if (m.type == NUVTRADE_MESSAGE_TRADE && m.body.size() == trade.size()) return trade;
    return none;
}

}  // namespace

HostMessage parseMessage(const std::string& text) {
    HostMessage m;
    std::string header = text;
    // The first 0x01 decides the layout; a closing '&' is looked at only when there is none.
    // "ORDER001@G101@@@00000" followed by 0x01 gives type ORDER001, code G101 and result 00000.
    const auto end = text.find('\x01');
    if (end != std::string::npos) {
        header = text.substr(0, end);
        const std::string body = text.substr(end + 1);
        // splitAt would turn an empty body into one empty field. Skipping it leaves body with no
        // fields, and describeMessage then prints no " |".
        if (!body.empty()) m.body = splitAt(body, '@');
    } else if (!text.empty() && text.back() == '&') {
        m.failure = true;
        header = text.substr(0, text.size() - 1);
    }
    // A short header is not an error: fields it does not reach stay empty strings.
    const std::vector<std::string> fields = splitAt(header, '@');
    if (fields.size() > 0) m.type = fields[0];
    if (fields.size() > 1) m.localSystemCode = fields[1];
    if (fields.size() > 4) m.result = fields[4];
    return m;
}

std::string describeMessage(const std::string& text) {
    const HostMessage m = parseMessage(text);
    std::string line = (m.failure ? "refused " : "") + m.type + " " + m.localSystemCode + " " + m.result;
    const std::vector<std::string>& names = bodyNames(m);
    if (!m.body.empty()) line += " |";
    for (std::size_t i = 0; i < m.body.size(); ++i) {
        if (m.body[i].empty()) continue;
        // Without a name the index stands in, so a value in a position the table calls empty still
        // shows: field 1 of an order body prints as f1=. The bounds test comes first because names
        // may be the empty list.
        const std::string name = i < names.size() && !names[i].empty() ? names[i] : "f" + std::to_string(i);
        line += " " + name + "=" + m.body[i];
    }
    return line;
}

std::string rawMessage(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below as
        // control bytes. The cast lets multi-byte text through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(byte));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

// Positions 4 and 3 are where "sysid" stands in the order and cancel tables above; change them
// together. The size check also keeps the index inside the body.
std::string orderSysIDOf(const HostMessage& m) {
    if (m.type == NUVTRADE_MESSAGE_ORDER && m.body.size() == NUVTRADE_ORDER_BODY_FIELDS) return m.body[4];
    if (m.type == NUVTRADE_MESSAGE_CANCEL && m.body.size() == NUVTRADE_CANCEL_BODY_FIELDS) return m.body[3];
    return "";
}

}  // namespace demo
