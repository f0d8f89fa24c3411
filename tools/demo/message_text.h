// Readable lines for the adapter's host messages and events.
#ifndef NUVTRADE_TOOLS_MESSAGE_TEXT_H
#define NUVTRADE_TOOLS_MESSAGE_TEXT_H

#include <string>
#include <vector>

namespace demo {

// A host message taken apart: layout A (header, 0x01, body) or layout B
// (a command's header block closed by '&').
struct HostMessage {
    bool failure = false;         // layout B
    std::string type;             // header field 0
    std::string localSystemCode;  // header field 1
    std::string result;           // header field 4
    std::vector<std::string> body;
};

HostMessage parseMessage(const std::string& text);

// "ORDER001 G101 00000 | investor=8001 sysid=... contract=SQ-cu2501 ..."
// naming the body fields that are not empty.
std::string describeMessage(const std::string& text);

// The message with 0x01 and other control bytes written as \xNN.
std::string rawMessage(const std::string& text);

// The body field that carries the exchange order number, or "".
std::string orderSysIDOf(const HostMessage& message);

}  // namespace demo

#endif
