// One client's socket on the front server: frames in, requests to the
// engine, the engine's notices out. Everything but deliver() runs on the
// server's io thread.
#ifndef NUVTRADE_SIMFRONT_FRONT_CONNECTION_H
#define NUVTRADE_SIMFRONT_FRONT_CONNECTION_H

#include "simfront/engine.h"
#include "sync/annotated_mutex.h"
#include "wire/framed_socket.h"

#include <asio.hpp>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace simfront {

class FrontConnection final : public std::enable_shared_from_this<FrontConnection>, private NoticeSink {
public:
    struct Setup {
        Engine* engine = nullptr;  // outlives the connection
        int heartbeatMs = 5000;
        int helloTimeoutMs = 5000;   // a client that says no hello by then is dropped
        int loginTimeoutMs = 30000;  // one without an accepted login by then, too
        uint64_t serial = 0;         // the server's number for it, rising
        size_t maxUnsentBytes = 64u << 20;
        wire::OutboxBudget* shared = nullptr;           // outlives the connection; may be null
        std::function<void(const std::string&)> log;    // may be null
        std::function<void(FrontConnection*)> onEnded;  // called once, on the io thread
    };

    FrontConnection(asio::ip::tcp::socket socket, Setup setup);
    ~FrontConnection() override;

    // Starts reading. The server keeps the connection until onEnded.
    void start();
    // Sends a heartbeat when due; ends a connection silent for too long, or
    // without its hello or an accepted login past their deadlines.
    void tick(int64_t nowMs);
    // A login of its session has been accepted: from then on it counts as
    // a client's, not as one that merely holds a place.
    bool loggedIn() const { return loggedIn_; }
    uint64_t serial() const { return setup_.serial; }
    // Ends the session and closes the socket. Idempotent.
    void end(const std::string& why);
    // Queued for the client and not yet written.
    size_t unsentBytes() const { return link_->unsentBytes(); }
    // What its outbox held when it ended.
    size_t heldAtEnd() const { return link_->heldAtClose(); }

private:
    // NoticeSink: any thread, with the engine's lock held; only queues.
    void deliver(const Notice& notice) override;
    void deliverAll(std::span<const Notice> notices) override;

    bool handleFrame(const wire::Frame& frame);
    bool answerFrame(const wire::Frame& frame);
    bool answerHello(const wire::Frame& frame);
    void noteLogin(const Request& request);
    void flushDelivered();
    void log(const std::string& line) const;

    Setup setup_;
    std::string peer_;
    std::shared_ptr<wire::FramedSocket> link_;
    bool ended_ = false;
    int connectionId_ = 0;  // engine's, once the hello is in
    int64_t startedMs_ = 0;
    bool loggedIn_ = false;

    // Taken after the engine's lock (deliver runs under it); a leaf.
    Mutex deliveredMutex_;
    std::vector<uint8_t> delivered_ GUARDED_BY(deliveredMutex_);  // encoded notices
    // The io thread is in this connection's request and flushes what it
    // answered once the engine is done: a notice queued meanwhile, from any
    // thread, needs no hand-off of its own.
    bool handling_ GUARDED_BY(deliveredMutex_) = false;
    std::vector<uint8_t> flushing_;  // io thread: those being handed to the link
};

}  // namespace simfront

#endif
