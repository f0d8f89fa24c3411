#include "tcp_link.h"

#include "away_timer.h"
#include "wire/framed_socket.h"
#include "wire/wire_format.h"

#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace nuvtrade {
namespace {

using Deadline = std::chrono::steady_clock::time_point;
using wire::FramedSocket;

// With shared reading, how long the client's thread may be away from the
// link (running callbacks) before the link's own thread reads in its place:
// far below the heartbeat's interval, and above most batches of callbacks,
// whose notices that thread could not run sooner anyway.
constexpr int64_t kAwayMicros = 2000;

int reasonFor(FramedSocket::End end) {
    switch (end) {
    case FramedSocket::End::PeerClosed:
    case FramedSocket::End::ReadFailed: return kReasonNetworkReadFailed;
    case FramedSocket::End::WriteFailed:
    case FramedSocket::End::OverLimit: return kReasonNetworkWriteFailed;
    case FramedSocket::End::Silent: return kReasonHeartbeatTimeout;
    case FramedSocket::End::BadFrame: return kReasonBadPacket;
    }
    return kReasonNetworkReadFailed;
}

class TcpFrontLink final : public FrontLink {
public:
    TcpFrontLink(TcpAddress address, std::shared_ptr<wire::Clock> clock)
        : address_(std::move(address)), clock_(std::move(clock)) {}
    ~TcpFrontLink() override { close(); }

    bool open(LinkSink& sink, std::string& why) override;
    bool up() const override { return up_.load(); }
    void send(const wire::Request& request) override;
    void close() override;
    FlowLimits limits() const override { return limits_; }
    bool shareReading() override;
    void waitForNotices(int64_t timeoutMs) override;
    void interruptWait() override;
    void lendReading() override;

private:
    // open() on the caller's thread.
    bool connect(asio::ip::tcp::socket& socket, Deadline deadline, std::string& why);
    bool exchangeHellos(Deadline deadline, std::string& why);
    bool finishBy(Deadline deadline, const bool& done);
    void startServing();
    // The helper with shared reading: runs the io only while the waiting
    // thread has been away too long, until it wants it back.
    void readWhileAway();

    // The io thread, from the first frame on.
    bool takeFrame(const wire::Frame& frame);
    bool takeHello(const wire::Frame& frame);
    void ended(FramedSocket::End end, const std::string& detail);
    void startTicking();
    void tick();

    const TcpAddress address_;
    const std::shared_ptr<wire::Clock> clock_;
    FlowLimits limits_;
    LinkSink* sink_ = nullptr;
    std::atomic<bool> up_{false};
    int wakerHandle_ = 0;
    bool wakerAdded_ = false;

    // Made afresh by each open(); used by the caller's thread until the
    // helper starts, by the helper alone after that, or with shared reading
    // by one thread at a time: whichever holds ioTurn_. io_ is set and reset
    // under ioMutex_ too, for interruptWait's threads.
    std::mutex ioMutex_;
    std::unique_ptr<asio::io_context> io_;
    std::shared_ptr<FramedSocket> socket_;
    std::unique_ptr<asio::steady_timer> ticker_;
    std::thread helper_;
    bool opening_ = false;  // open() is waiting for the front's hello
    bool helloIn_ = false;
    bool openFailed_ = false;
    bool openSettled_ = false;  // the hello is in or the open failed
    std::string openWhy_;
    bool lost_ = false;  // lost or closing: nothing more goes to the sink
    int heartbeatMs_ = 0;

    // Shared reading: the client's thread runs the io while it waits for
    // notices; the helper sleeps on away_, which that thread arms whenever it
    // leaves, and runs the io once it fires until that thread is back.
    bool shareReading_ = false;
    AwayTimer away_;
    std::mutex ioTurn_;
    // Set by the waiting thread before it takes ioTurn_, and by the helper
    // before it runs the io: each looks at the other's after its own (both
    // sequentially consistent), so a helper that runs the io is always told
    // to give it back.
    std::atomic<bool> waiterWantsIo_{false};
    std::atomic<bool> helperReading_{false};
    // Keeps run_one from ending at once when the link has no operation left
    // (lost), which would make a turn spin.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
};

bool TcpFrontLink::open(LinkSink& sink, std::string& why) {
    close();
    sink_ = &sink;
    {
        std::lock_guard<std::mutex> lock(ioMutex_);
        io_ = std::make_unique<asio::io_context>();
    }
    ticker_ = std::make_unique<asio::steady_timer>(*io_);
    helloIn_ = openFailed_ = openSettled_ = lost_ = false;
    openWhy_.clear();
    Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenTimeoutMs);
    std::string where = "tcp://" + address_.host + ":" + address_.port;
    bool opened;
    {
        // Gone before close() below can take the io context away.
        asio::ip::tcp::socket socket(*io_);
        opened = connect(socket, deadline, why);
        if (opened) socket_ = std::make_shared<FramedSocket>(std::move(socket), *clock_);
    }
    if (opened) opened = exchangeHellos(deadline, why);
    if (!opened) {
        why = where + ": " + why;
        close();
        return false;
    }
    startServing();
    return true;
}

// Runs the io until `done` is set or the deadline passes; past it, cancels
// what is outstanding and returns false.
bool TcpFrontLink::finishBy(Deadline deadline, const bool& done) {
    io_->restart();
    while (!done && std::chrono::steady_clock::now() < deadline) io_->run_one_until(deadline);
    return done;
}

bool TcpFrontLink::connect(asio::ip::tcp::socket& socket, Deadline deadline, std::string& why) {
    asio::error_code error;
    asio::ip::tcp::resolver resolver(*io_);
    auto endpoints = resolver.resolve(address_.host, address_.port, error);
    if (error) {
        why = "cannot resolve the address: " + error.message();
        return false;
    }
    bool done = false;
    asio::async_connect(socket, endpoints, [&](const asio::error_code& e, const asio::ip::tcp::endpoint&) {
        error = e;
        done = true;
    });
    if (!finishBy(deadline, done)) {
        socket.close(error);
        io_->restart();
        io_->run();
        why = "connection timed out";
        return false;
    }
    if (error) {
        why = "cannot connect: " + error.message();
        return false;
    }
    socket.set_option(asio::ip::tcp::no_delay(true), error);
    return true;
}

bool TcpFrontLink::exchangeHellos(Deadline deadline, std::string& why) {
    opening_ = true;
    FramedSocket::Handlers handlers;
    handlers.frame = [this](const wire::Frame& frame) { return takeFrame(frame); };
    handlers.ended = [this](FramedSocket::End end, const std::string& detail) { ended(end, detail); };
    socket_->start(std::move(handlers), 0);  // no heartbeats before the front says how often
    socket_->send(wire::encodeHello({}));
    bool done = finishBy(deadline, openSettled_) && helloIn_;
    opening_ = false;
    if (!done) why = openFailed_ ? openWhy_ : "the front sent no hello in time";
    return done;
}

void TcpFrontLink::startServing() {
    // Frames that came with the hello are served first.
    socket_->resume();
    startTicking();
    wakerHandle_ = clock_->addWaker([io = io_.get(), this] { asio::post(*io, [this] { tick(); }); });
    wakerAdded_ = true;
    up_ = true;
    io_->restart();
    if (!shareReading_) {
        helper_ = std::thread([this] { io_->run(); });
        return;
    }
    work_.emplace(io_->get_executor());
    away_.restart();
    away_.arm(kAwayMicros);  // until the client's thread first waits in the link
    helper_ = std::thread([this] { readWhileAway(); });
}

bool TcpFrontLink::shareReading() {
    shareReading_ = away_.available();
    return shareReading_;
}

void TcpFrontLink::readWhileAway() {
    while (away_.waitForFiring()) {
        std::unique_lock<std::mutex> turn(ioTurn_, std::try_to_lock);
        if (!turn.owns_lock()) continue;  // the waiting thread is back and reads
        helperReading_.store(true);
        while (!waiterWantsIo_.load()) io_->run_one();
        helperReading_.store(false);
    }
}

void TcpFrontLink::waitForNotices(int64_t timeoutMs) {
    if (!shareReading_ || !helper_.joinable()) return;
    away_.disarm();
    waiterWantsIo_.store(true);
    if (helperReading_.load()) interruptWait();  // the helper gives the io back after its handler
    {
        std::lock_guard<std::mutex> turn(ioTurn_);
        if (timeoutMs < 0)
            io_->run_one();
        else
            io_->run_one_for(std::chrono::milliseconds(timeoutMs));
    }
    waiterWantsIo_.store(false);
    away_.arm(kAwayMicros);
}

void TcpFrontLink::lendReading() {
    if (shareReading_ && helper_.joinable() && !helperReading_.load()) away_.arm(1);
}

void TcpFrontLink::interruptWait() {
    std::lock_guard<std::mutex> lock(ioMutex_);
    if (io_) asio::post(*io_, [] {});
}

// Left in the outbox while the helper thread is taking what it read (it
// writes it when done, with whatever its callbacks sent); otherwise written
// on the caller's thread when the link has nothing queued: the helper thread
// is not woken for a request, only for what the front sends.
void TcpFrontLink::send(const wire::Request& request) {
    if (!up_ || !socket_) return;
    socket_->sendFromAnyThread(wire::encodeRequest(request));
}

// Safe in every state: after it returns no handler of this open runs.
void TcpFrontLink::close() {
    if (wakerAdded_) clock_->removeWaker(wakerHandle_);
    wakerAdded_ = false;
    auto shut = [this] {
        lost_ = true;
        if (socket_) socket_->close();
        if (ticker_) ticker_->cancel();
    };
    if (helper_.joinable() && shareReading_) {
        // The helper ends, giving the io back if it has it; this thread
        // then closes the io as if no helper had run.
        away_.stop();
        waiterWantsIo_.store(true);
        interruptWait();
        helper_.join();
        waiterWantsIo_.store(false);
        work_.reset();
    }
    if (helper_.joinable()) {
        asio::post(*io_, shut);
        helper_.join();
    } else if (io_) {
        shut();
        io_->restart();
        io_->run();  // lets the cancelled operations finish
    }
    up_ = false;
    work_.reset();
    socket_.reset();
    ticker_.reset();
    std::lock_guard<std::mutex> lock(ioMutex_);
    io_.reset();
}

bool TcpFrontLink::takeFrame(const wire::Frame& frame) {
    if (!helloIn_) return takeHello(frame);
    if (frame.kind == wire::FrameKind::Heartbeat) return true;
    wire::Notice notice;
    if (!wire::decodeNotice(frame, notice)) return false;
    sink_->deliverOnReader(notice);
    return true;
}

bool TcpFrontLink::takeHello(const wire::Frame& frame) {
    wire::Hello hello;
    if (!wire::decodeHello(frame, hello) || hello.version != wire::kVersion || hello.heartbeatMs < 1 ||
        hello.queryRate < 1 || hello.orderRate < 1 || hello.reconnectMs < 1) {
        openWhy_ = "the peer is not a front server of this version";
        return false;
    }
    limits_ = FlowLimits{hello.queryRate, hello.orderRate, hello.reconnectMs};
    socket_->setHeartbeat(hello.heartbeatMs);
    socket_->hold();  // what follows the hello is served once the link is up
    helloIn_ = openSettled_ = true;
    heartbeatMs_ = hello.heartbeatMs;
    return true;
}

void TcpFrontLink::ended(FramedSocket::End end, const std::string& detail) {
    if (opening_) {
        openFailed_ = openSettled_ = true;
        if (openWhy_.empty()) openWhy_ = "connection failed before the front's hello: " + detail;
        return;
    }
    if (lost_) return;
    lost_ = true;
    up_ = false;
    ticker_->cancel();
    sink_->linkLost(reasonFor(end));
}

// The real timer only makes the helper look at the clock often enough; a
// manual clock also wakes it whenever it moves.
void TcpFrontLink::startTicking() {
    ticker_->expires_after(std::chrono::milliseconds(std::max(1, heartbeatMs_ / 2)));
    ticker_->async_wait([this](const asio::error_code& error) {
        if (error || lost_) return;
        tick();
        startTicking();
    });
}

void TcpFrontLink::tick() {
    if (!lost_) socket_->tick();
}

}  // namespace

bool parseTcpAddress(const std::string& address, TcpAddress& out, std::string& why) {
    const std::string scheme = "tcp://";
    std::string rest = address.rfind(scheme, 0) == 0 ? address.substr(scheme.size()) : "";
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    size_t colon = rest.rfind(':');
    std::string host = colon == std::string::npos ? "" : rest.substr(0, colon);
    std::string port = colon == std::string::npos ? "" : rest.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    bool digits = !port.empty() && port.size() <= 5 &&
                  std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (host.empty() || !digits || std::stoi(port) < 1 || std::stoi(port) > 65535) {
        why = "front address '" + address + "': expected tcp://HOST:PORT with a port from 1 to 65535";
        return false;
    }
    out = TcpAddress{host, port};
    return true;
}

std::unique_ptr<FrontLink> makeTcpLink(const TcpAddress& address, std::shared_ptr<wire::Clock> clock) {
    return std::make_unique<TcpFrontLink>(address, std::move(clock));
}

}  // namespace nuvtrade
