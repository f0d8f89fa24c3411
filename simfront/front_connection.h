// One client's socket on the front server: frames in, requests to the
// engine, the engine's notices out. Everything but deliver() runs on the
// server's io thread.
#ifndef NUVTRADE_SIMFRONT_FRONT_CONNECTION_H
#define NUVTRADE_SIMFRONT_FRONT_CONNECTION_H

#include "simfront/engine.h"
#include "simfront/frame_reader.h"

#include <asio.hpp>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace simfront {

class FrontConnection final : public std::enable_shared_from_this<FrontConnection>, private NoticeSink
{
public:
    struct Setup
    {
        Engine *engine = nullptr; // outlives the connection
        int heartbeatMs = 5000;
        size_t maxUnsentBytes = 64u << 20;
        std::function<void(const std::string &)> log;       // may be null
        std::function<void(FrontConnection *)> onEnded;    // called once, on the io thread
    };

    FrontConnection(asio::ip::tcp::socket socket, Setup setup);
    ~FrontConnection() override;

    // Starts reading. The connection keeps itself alive while it is open.
    void start();
    // Sends a heartbeat when due; ends a connection silent for too long.
    void tick(int64_t nowMs);
    // Ends the session and closes the socket. Idempotent.
    void end(const std::string &why);

private:
    // NoticeSink: any thread, with the engine's lock held; only queues.
    void deliver(const Notice &notice) override;

    void readMore();
    void takeBytes(size_t size);
    bool handleFrame(const wire::Frame &frame);
    bool answerHello(const wire::Frame &frame);
    void queue(std::vector<uint8_t> frame);
    void flushDelivered();
    void writeMore();
    void log(const std::string &line) const;

    asio::ip::tcp::socket socket_;
    Setup setup_;
    std::string peer_;
    wire::FrameReader reader_;
    std::array<uint8_t, 4096> readBuffer_{};
    std::deque<std::vector<uint8_t>> outbox_;
    size_t unsentBytes_ = 0; // in outbox_
    bool writing_ = false;
    bool ended_ = false;
    int connectionId_ = 0; // engine's, once the hello is in
    int64_t lastReceivedMs_ = 0;
    int64_t lastSentMs_ = 0;

    std::mutex deliveredMutex_;
    std::vector<std::vector<uint8_t>> delivered_; // guarded by deliveredMutex_
};

} // namespace simfront

#endif
