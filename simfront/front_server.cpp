#include "simfront/front_server.h"

#include "simfront/engine.h"
#include "simfront/front_connection.h"

#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <thread>

namespace simfront {

std::shared_ptr<Engine> makeServedEngine(const FrontSource &source, std::shared_ptr<wire::Clock> clock)
{
    Settings settings = parseSimAddress(source.address);
    if (!source.accountsFile.empty())
        settings.accountsFile = source.accountsFile;
    if (!source.instrumentsFile.empty())
        settings.instrumentsFile = source.instrumentsFile;
    return std::make_shared<Engine>(settings, loadEngineData(settings), std::move(clock));
}

struct FrontServer::Impl
{
    Impl(std::shared_ptr<Engine> e, ServerOptions o) : engine(std::move(e)), options(std::move(o)) {}

    void accept();
    void startTicking();
    void tickAll();
    void closeAll();

    std::shared_ptr<Engine> engine;
    ServerOptions options;
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor{io};
    asio::steady_timer ticker{io};
    std::thread thread;
    int wakerHandle = 0;
    bool stopping = false; // io thread only
    std::atomic<int> open{0};
    // io thread only: the open connections, which end themselves.
    std::map<FrontConnection *, std::shared_ptr<FrontConnection>> connections;
};

void FrontServer::Impl::accept()
{
    acceptor.async_accept([this](const asio::error_code &error, asio::ip::tcp::socket socket) {
        if (stopping)
            return;
        if (!error) {
            FrontConnection::Setup setup;
            setup.engine = engine.get();
            setup.heartbeatMs = options.heartbeatMs;
            setup.maxUnsentBytes = options.maxUnsentBytes;
            setup.log = options.log;
            setup.onEnded = [this](FrontConnection *ended) {
                connections.erase(ended);
                open = int(connections.size());
            };
            auto connection = std::make_shared<FrontConnection>(std::move(socket), std::move(setup));
            connections[connection.get()] = connection;
            open = int(connections.size());
            connection->start();
        }
        accept();
    });
}

// Heartbeats are due by the engine's clock; the real timer only makes sure
// a system clock is looked at often enough. A manual clock wakes the server
// itself when it moves.
void FrontServer::Impl::startTicking()
{
    ticker.expires_after(std::chrono::milliseconds(std::max(1, options.heartbeatMs / 2)));
    ticker.async_wait([this](const asio::error_code &error) {
        if (error || stopping)
            return;
        tickAll();
        startTicking();
    });
}

void FrontServer::Impl::tickAll()
{
    int64_t now = engine->clock().nowMs();
    auto copy = connections; // tick may end a connection, which erases it
    for (auto &entry : copy)
        entry.second->tick(now);
}

void FrontServer::Impl::closeAll()
{
    stopping = true;
    asio::error_code ignored;
    acceptor.close(ignored);
    ticker.cancel();
    auto copy = connections;
    for (auto &entry : copy)
        entry.second->end("front server stopping");
}

FrontServer::FrontServer(std::shared_ptr<Engine> engine, ServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(engine), std::move(options)))
{
    if (impl_->options.heartbeatMs < 1)
        throw std::invalid_argument("heartbeat interval must be at least 1 ms");
}

FrontServer::~FrontServer()
{
    stop();
}

uint16_t FrontServer::start()
{
    Impl &s = *impl_;
    std::string where = s.options.host + ":" + std::to_string(s.options.port);
    try {
        asio::ip::tcp::endpoint endpoint(asio::ip::make_address(s.options.host), s.options.port);
        s.acceptor.open(endpoint.protocol());
        s.acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
        s.acceptor.bind(endpoint);
        s.acceptor.listen();
    } catch (const std::exception &error) {
        throw std::runtime_error("cannot listen on " + where + ": " + error.what());
    }
    uint16_t port = s.acceptor.local_endpoint().port();
    s.accept();
    s.startTicking();
    s.wakerHandle = s.engine->clock().addWaker([&s] { asio::post(s.io, [&s] { if (!s.stopping) s.tickAll(); }); });
    s.thread = std::thread([&s] {
        try {
            s.io.run();
        } catch (const std::exception &error) {
            std::fprintf(stderr, "nuvfront: the server thread failed: %s\n", error.what());
        }
    });
    return port;
}

void FrontServer::stop()
{
    Impl &s = *impl_;
    if (!s.thread.joinable())
        return;
    s.engine->clock().removeWaker(s.wakerHandle);
    asio::post(s.io, [&s] { s.closeAll(); });
    s.thread.join();
}

int FrontServer::connectionCount() const
{
    return impl_->open.load();
}

int FrontServer::frontId() const
{
    return impl_->engine->settings().frontId;
}

} // namespace simfront
