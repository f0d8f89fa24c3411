// A client's connection to a front: requests out, notices in. The simulated
// front is reached in process; a networked front (tcp://) carries the same
// messages over a socket and may be lost at any moment.
#ifndef NUVTRADE_CTP_FRONT_LINK_H
#define NUVTRADE_CTP_FRONT_LINK_H

#include "wire/clock.h"
#include "wire/local_front.h"
#include "wire/messages.h"

#include <memory>
#include <string>

namespace nuvtrade {

using FlowLimits = wire::FrontLimits;

// The reasons OnFrontDisconnected reports, the numbers real clients use.
constexpr int kReasonNetworkReadFailed = 0x1001;
constexpr int kReasonNetworkWriteFailed = 0x1002;
constexpr int kReasonHeartbeatTimeout = 0x2001;
constexpr int kReasonBadPacket = 0x2003;

// Where an open link delivers its notices, and says that it was lost.
class LinkSink : public wire::NoticeSink {
public:
    // The open link failed for `reason` and delivers nothing more. At most
    // once per open(), from any thread; like deliver(), it only queues.
    virtual void linkLost(int reason) = 0;
    // A notice from the link's own reading thread, which holds no lock of
    // the link's: unlike deliver(), the sink may run its callback here.
    virtual void deliverOnReader(const wire::Notice& notice) { deliver(notice); }
};

class FrontLink {
public:
    virtual ~FrontLink() = default;
    // Connects; notices go to `sink` until close() or linkLost. On failure
    // returns false and says why in `why`. May block for a bounded time.
    virtual bool open(LinkSink& sink, std::string& why) = 0;
    // False once the link is known to be lost; send() then drops requests.
    virtual bool up() const = 0;
    // Only between a successful open() and close().
    virtual void send(const wire::Request& request) = 0;
    // The front answers a request before send() returns, on the sending
    // thread (an in-process front), rather than later from the link's own.
    virtual bool answersWhileSending() const { return false; }

    // The thread that opens the link offers to read it while it waits for
    // notices (waitForNotices), so that one thread, not two, wakes when they
    // come; the link's own thread then reads only while that thread has
    // been away (running callbacks) for longer than a moment, so a long
    // callback never leaves the link unread. Before open(); false when the
    // link cannot share its reading (it then always reads on its own thread).
    virtual bool shareReading() { return false; }
    // On the thread that opened the link, with shared reading, while it is
    // up: reads the link until something was handed to the sink, `timeoutMs`
    // passed (-1: no limit) or interruptWait(); it may also return sooner.
    virtual void waitForNotices(int64_t timeoutMs) { (void)timeoutMs; }
    // From any thread, at any time: ends the waitForNotices in progress, or
    // the next one at once.
    virtual void interruptWait() {}
    // On that thread, before it watches or waits for notices without reading
    // the link (in a burst, when they come faster than a wake-up): the link's
    // own thread reads now, not only after the thread has been away a while,
    // so the two work side by side until the thread waits in the link again.
    virtual void lendReading() {}
    // After it returns no notice reaches the sink and linkLost is not called.
    // Harmless when not open.
    virtual void close() = 0;
    // The front's limits; known after the first successful open().
    virtual FlowLimits limits() const = 0;
};

// The link for a front address: "sim://..." the in-process simulated front,
// "tcp://HOST:PORT" a front server; anything else a link that never connects.
// The market-data library reaches its fronts through this one, so it is
// visible outside the trader API library (ELF builds; the market-data
// library is not built for Windows).
#if defined(__GNUC__) && !defined(_WIN32)
#define NUVTRADE_LINKS_EXPORT __attribute__((visibility("default")))
#else
#define NUVTRADE_LINKS_EXPORT
#endif
NUVTRADE_LINKS_EXPORT std::unique_ptr<FrontLink> makeFrontLink(const std::string& address,
                                                               std::shared_ptr<wire::Clock> clock);
// A link that never connects: each attempt fails with `reason`.
std::unique_ptr<FrontLink> makeUnreachableLink(std::string reason);

}  // namespace nuvtrade

#endif
