#include "simfront/front_server.h"

#include "simfront/engine.h"
#include "simfront/front_connection.h"

#include <asio.hpp>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <map>
#include <stdexcept>
#include <thread>

namespace simfront {

std::shared_ptr<Engine> makeServedEngine(const FrontSource& source, std::shared_ptr<wire::Clock> clock,
                                         const std::function<void(const std::string&)>& log) {
    Settings settings = parseSimAddress(source.address);
    if (!source.accountsFile.empty()) settings.accountsFile = source.accountsFile;
    if (!source.instrumentsFile.empty()) settings.instrumentsFile = source.instrumentsFile;
    auto engine = std::make_shared<Engine>(settings, loadEngineData(settings), std::move(clock));
    if (source.journalFolder.empty()) return engine;
    std::vector<JournalEntry> past;
    auto journal =
        std::make_unique<Journal>(journalPath(source.journalFolder, engine->tradingDay()),
                                  source.journalSyncEachRecord ? JournalSync::Always : JournalSync::Never, log, past);
    std::string path = journal->path();
    int refusedNow = engine->resumeJournal(std::move(journal), past);
    if (!log) return engine;
    log("journal " + path + ": " + std::to_string(past.size()) + " records of the day carried out again");
    if (refusedNow > 0)
        log("journal " + path + ": " + std::to_string(refusedNow) +
            " logins it holds as accepted are refused by these accounts; the day differs from what its clients saw");
    return engine;
}

// The longest wait before accepting again after the system refused an
// accept (out of file descriptors, say); the wait doubles from the shortest.
constexpr int kAcceptRetryFirstMs = 10;
constexpr int kAcceptRetryMaxMs = 1000;
// Outboxes given back, in bytes, past which the heap is handed back to the
// system: the allocator keeps what is freed for the process otherwise, and a
// burst of clients that do not read would leave the server that large.
constexpr size_t kTrimAfterBytes = 8u << 20;

namespace {

void giveHeapBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

struct FrontServer::Impl {
    Impl(std::shared_ptr<Engine> e, ServerOptions o)
        : engine(std::move(e)), options(std::move(o)), budget(options.maxUnsentTotalBytes) {
        budget.makeRoom = [this] { return dropWorstReader(); };
    }

    void accept();
    void acceptFailed(const asio::error_code& error);
    void serve(asio::ip::tcp::socket socket);
    void refuse(asio::ip::tcp::socket socket);
    FrontConnection* oldestWithoutLogin() const;
    void ended(FrontConnection* connection);
    bool dropWorstReader();
    void startTicking();
    void tickAll();
    void closeAll();
    void log(const std::string& line) const {
        if (options.log) options.log(line);
    }
    // The answer, worked out on the io thread (which alone changes what it
    // reads) while that thread runs.
    template <class Answer>
    Answer ask(const std::function<Answer()>& question) {
        if (!thread.joinable()) return question();
        std::promise<Answer> answer;
        std::future<Answer> result = answer.get_future();
        asio::post(io, [&] { answer.set_value(question()); });
        return result.get();
    }

    std::shared_ptr<Engine> engine;
    ServerOptions options;
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor{io};
    asio::steady_timer ticker{io};
    asio::steady_timer acceptRetry{io};
    std::thread thread;
    int wakerHandle = 0;
    std::atomic<int> open{0};
    // io thread only from here on.
    bool stopping = false;
    int acceptRetryMs = 0;  // 0 after an accept that worked
    bool atLimit = false;   // the connection limit was reached and said so
    size_t releasedSinceTrim = 0;
    uint64_t accepted = 0;  // connections served so far, numbering them
    wire::OutboxBudget budget;
    // The open connections, which end themselves.
    std::map<FrontConnection*, std::shared_ptr<FrontConnection>> connections;
};

void FrontServer::Impl::accept() {
    acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (stopping) return;
        if (error) {
            acceptFailed(error);
            return;
        }
        acceptRetryMs = 0;
        FrontConnection* displaced = nullptr;
        if (int(connections.size()) >= options.maxConnections && (displaced = oldestWithoutLogin()))
            displaced->end("its place was taken by a new connection: " + std::to_string(options.maxConnections) +
                           " are open, and it has no accepted login");
        if (int(connections.size()) >= options.maxConnections)
            refuse(std::move(socket));
        else
            serve(std::move(socket));
        accept();
    });
}

// The pending connection stays queued, so accepting again at once would
// fail again at once: wait, longer each time, and leave the thread free for
// the connections already open.
void FrontServer::Impl::acceptFailed(const asio::error_code& error) {
    acceptRetryMs = acceptRetryMs == 0 ? kAcceptRetryFirstMs : std::min(2 * acceptRetryMs, kAcceptRetryMaxMs);
    log("cannot accept a connection: " + error.message() + "; trying again in " + std::to_string(acceptRetryMs) +
        " ms");
    acceptRetry.expires_after(std::chrono::milliseconds(acceptRetryMs));
    acceptRetry.async_wait([this](const asio::error_code& waitError) {
        if (!waitError && !stopping) accept();
    });
}

void FrontServer::Impl::serve(asio::ip::tcp::socket socket) {
    FrontConnection::Setup setup;
    setup.engine = engine.get();
    setup.heartbeatMs = options.heartbeatMs;
    setup.helloTimeoutMs = options.helloTimeoutMs;
    setup.loginTimeoutMs = options.loginTimeoutMs;
    setup.serial = ++accepted;
    setup.maxUnsentBytes = options.maxUnsentBytes;
    setup.shared = &budget;
    setup.log = options.log;
    setup.onEnded = [this](FrontConnection* connection) { ended(connection); };
    auto connection = std::make_shared<FrontConnection>(std::move(socket), std::move(setup));
    connections[connection.get()] = connection;
    open = int(connections.size());
    connection->start();
}

// Of the connections that hold a place without a client's login, the one
// that has held it longest: it has had the most time to log in.
FrontConnection* FrontServer::Impl::oldestWithoutLogin() const {
    FrontConnection* oldest = nullptr;
    for (const auto& entry : connections) {
        FrontConnection* c = entry.first;
        if (!c->loggedIn() && (!oldest || c->serial() < oldest->serial())) oldest = c;
    }
    return oldest;
}

void FrontServer::Impl::refuse(asio::ip::tcp::socket socket) {
    if (!atLimit)
        log("connection limit of " + std::to_string(options.maxConnections) +
            " reached: new connections are closed until one ends");
    atLimit = true;
    asio::error_code ignored;
    socket.close(ignored);
}

void FrontServer::Impl::ended(FrontConnection* connection) {
    releasedSinceTrim += connection->heldAtEnd();
    if (releasedSinceTrim >= kTrimAfterBytes) {
        releasedSinceTrim = 0;
        // After the aborted writes of the closed sockets have freed theirs.
        asio::post(io, giveHeapBack);
    }
    connections.erase(connection);
    open = int(connections.size());
    if (atLimit && int(connections.size()) < options.maxConnections) {
        atLimit = false;
        log("below the connection limit again: accepting connections");
    }
}

// The one that reads least gives way, not the one whose notice came last.
bool FrontServer::Impl::dropWorstReader() {
    FrontConnection* worst = nullptr;
    for (auto& entry : connections)
        if (!worst || entry.first->unsentBytes() > worst->unsentBytes()) worst = entry.first;
    if (!worst || worst->unsentBytes() == 0) return false;
    auto keep = connections[worst];
    worst->end("the clients together leave more unread than the server holds (" +
               std::to_string(options.maxUnsentTotalBytes) + " bytes); this one the most");
    return true;
}

// Heartbeats are due by the engine's clock; the real timer only makes sure
// a system clock is looked at often enough. A manual clock wakes the server
// itself when it moves.
void FrontServer::Impl::startTicking() {
    ticker.expires_after(std::chrono::milliseconds(std::max(1, options.heartbeatMs / 2)));
    ticker.async_wait([this](const asio::error_code& error) {
        if (error || stopping) return;
        tickAll();
        startTicking();
    });
}

void FrontServer::Impl::tickAll() {
    int64_t now = engine->clock().nowMs();
    auto copy = connections;  // tick may end a connection, which erases it
    for (auto& entry : copy) entry.second->tick(now);
}

void FrontServer::Impl::closeAll() {
    stopping = true;
    asio::error_code ignored;
    acceptor.close(ignored);
    ticker.cancel();
    acceptRetry.cancel();
    auto copy = connections;
    for (auto& entry : copy) entry.second->end("front server stopping");
}

FrontServer::FrontServer(std::shared_ptr<Engine> engine, ServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(engine), std::move(options))) {
    if (impl_->options.heartbeatMs < 1) throw std::invalid_argument("heartbeat interval must be at least 1 ms");
}

FrontServer::~FrontServer() { stop(); }

uint16_t FrontServer::start() {
    Impl& s = *impl_;
    std::string where = s.options.host + ":" + std::to_string(s.options.port);
    try {
        asio::ip::tcp::endpoint endpoint(asio::ip::make_address(s.options.host), s.options.port);
        s.acceptor.open(endpoint.protocol());
        s.acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
        s.acceptor.bind(endpoint);
        s.acceptor.listen();
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot listen on " + where + ": " + error.what());
    }
    uint16_t port = s.acceptor.local_endpoint().port();
    // Said once, so that a login refused for an investor the accounts do not
    // hold is told apart from one the operator meant this server to have.
    s.log("accounts: broker " + s.engine->broker() + ", " + std::to_string(s.engine->investorCount()) + " investors");
    s.accept();
    s.startTicking();
    s.wakerHandle = s.engine->clock().addWaker([&s] {
        asio::post(s.io, [&s] {
            if (!s.stopping) s.tickAll();
        });
    });
    s.thread = std::thread([&s] {
        try {
            s.io.run();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "nuvfront: the server thread failed: %s\n", error.what());
        }
    });
    return port;
}

void FrontServer::stop() {
    Impl& s = *impl_;
    if (!s.thread.joinable()) return;
    s.engine->clock().removeWaker(s.wakerHandle);
    asio::post(s.io, [&s] { s.closeAll(); });
    s.thread.join();
}

int FrontServer::connectionCount() const { return impl_->open.load(); }

size_t FrontServer::unsentTotalBytes() const {
    return impl_->ask<size_t>([this] {
        size_t sum = 0;
        for (const auto& entry : impl_->connections) sum += entry.first->unsentBytes();
        return sum;
    });
}

size_t FrontServer::heldTotalBytes() const {
    return impl_->ask<size_t>([this] { return impl_->budget.used; });
}

size_t FrontServer::peakHeldTotalBytes() const {
    return impl_->ask<size_t>([this] { return impl_->budget.peak; });
}

int FrontServer::frontId() const { return impl_->engine->settings().frontId; }

}  // namespace simfront
