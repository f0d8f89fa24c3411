// The host's server object: the one way the adapter reaches the host.
#ifndef NUVTRADE_COMMUNICATION_SERVER_H
#define NUVTRADE_COMMUNICATION_SERVER_H

#include <string>

#include "nuvtrade/export.h"

namespace NUVTradeInterface {

// Implemented by the host. Every string is UTF-8. The methods are called
// synchronously on the adapter's API thread (events, reports, log lines) and on
// the host's own calling thread (refused order requests), so they must be safe
// to call from two threads at once. A string argument is valid for the call
// only: the adapter reuses its storage, so copy what you keep. Nothing they
// return is used; what they throw is caught by the adapter and reported on
// standard error.
class NUVTRADE_API CommunicationServer {
public:
    virtual ~CommunicationServer();

    // One host message: layout A (eight '@'-terminated header fields, 0x01,
    // an optional '@'-joined body) or layout B (a command's header block with
    // the result code in field 4, closed by '&').
    virtual void SendString(const std::string& message) = 0;

    // An event: 0 connected, 1 disconnected, 3 login accepted, 4 login refused,
    // 98 settlement confirmed, 100/101 instrument record/end, 102/103 position
    // record/end, 104/105 account record/end (NUVTRADE_EVENT_* of
    // nuvtrade/host_codes.h).
    virtual void onUpperEvent(int code, const std::string& text) = 0;

    // A log line; the adapter always uses level 2.
    virtual void writeLog(int level, const std::string& line) = 0;
};

}  // namespace NUVTradeInterface

#endif
