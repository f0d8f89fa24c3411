// One simulated front's engine served over TCP (what nuvfront runs). Every
// accepted connection is one client session of the same engine, so users of
// one server trade with each other. Both sides send heartbeats; a connection
// that closes, stays silent for kMissedHeartbeats intervals of the engine's
// clock, or sends anything malformed ends its own session and nothing else.
#ifndef NUVTRADE_SIMFRONT_FRONT_SERVER_H
#define NUVTRADE_SIMFRONT_FRONT_SERVER_H

#include "wire/clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace simfront {

class Engine;

// What a served front is made of: the settings of a sim:// address (its query
// or config=FILE), and data files that replace the bundled ones when given.
struct FrontSource {
    std::string address = "sim://";
    std::string accountsFile;
    std::string instrumentsFile;
    // A folder where the day is journaled ("" keeps it in memory only): a
    // server started again on the same trading day takes it up where the
    // last one left it, killed or stopped.
    std::string journalFolder;
    // The records of a read's requests are put on the disk before their
    // answers go out; otherwise the system writes them (they survive a
    // killed server, not a power loss).
    bool journalSyncEachRecord = false;
};

// The engine of a source, with the day its journal kept. Throws a
// std::exception naming the problem. `log` hears of a torn journal record.
std::shared_ptr<Engine> makeServedEngine(const FrontSource& source, std::shared_ptr<wire::Clock> clock,
                                         const std::function<void(const std::string&)>& log = {});

struct ServerOptions {
    std::string host = "127.0.0.1";  // an IP address; loopback unless told otherwise
    uint16_t port = 0;               // 0 binds any free port
    int heartbeatMs = 5000;          // each side sends one at least this often
    // A connection that has not said hello by then is closed.
    int helloTimeoutMs = 5000;
    // A connection without an accepted login by then is closed: heartbeats
    // alone do not keep a place.
    int loginTimeoutMs = 30000;
    // At most this many connections are open, so that a flood of connections
    // cannot take every file descriptor. At the limit, a new connection takes
    // the place of the oldest one without an accepted login; when every
    // place is a logged-in client's, it is closed as soon as it is accepted
    // (a log line says when the limit is reached).
    int maxConnections = 256;
    // A client that leaves more than this unread is dropped, so one that
    // stops reading cannot make the server hold its notices without end.
    size_t maxUnsentBytes = 64u << 20;
    // The room all connections' outboxes hold together (what their buffers
    // have grown to, not only the bytes queued): when a notice would need
    // more, the connection holding the most unread is dropped.
    size_t maxUnsentTotalBytes = 256u << 20;
    // The accounts served (once, at start), connection openings and endings
    // and refused logins, one line each; null keeps quiet.
    std::function<void(const std::string&)> log;
};

class FrontServer {
public:
    FrontServer(std::shared_ptr<Engine> engine, ServerOptions options);
    ~FrontServer();  // stops
    FrontServer(const FrontServer&) = delete;
    FrontServer& operator=(const FrontServer&) = delete;

    // Binds, listens and serves on a thread of its own. Returns the port
    // bound; throws std::exception naming the address when it cannot bind.
    // Call once.
    uint16_t start();
    // Closes the listener and every connection, ending their sessions, and
    // joins the thread. Harmless when not started or already stopped.
    void stop();
    // Connections open now, helloed or not.
    int connectionCount() const;
    // Bytes queued for all connections and not yet written. Waits for the
    // server's thread, so never call it from a log callback.
    size_t unsentTotalBytes() const;
    // The room the connections' outboxes hold now, and the most they have
    // held at once (both within maxUnsentTotalBytes). Wait like the above.
    size_t heldTotalBytes() const;
    size_t peakHeldTotalBytes() const;
    // The front id the engine gives its sessions.
    int frontId() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace simfront

#endif
