#include "tcp_link.h"

#include "simfront/frame_reader.h"
#include "simfront/front_server.h"
#include "simfront/wire_format.h"

#include <asio.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <thread>

namespace nuvtrade {
namespace {

using simfront::wire::FrameReader;
using Deadline = std::chrono::steady_clock::time_point;

class TcpFrontLink final : public FrontLink
{
public:
    TcpFrontLink(TcpAddress address, std::shared_ptr<simfront::Clock> clock)
        : address_(std::move(address)), clock_(std::move(clock))
    {
    }
    ~TcpFrontLink() override { close(); }

    bool open(LinkSink &sink, std::string &why) override;
    bool up() const override { return up_.load(); }
    void send(const simfront::Request &request) override;
    void close() override;
    FlowLimits limits() const override { return limits_; }

private:
    // open() on the caller's thread.
    bool connect(Deadline deadline, std::string &why);
    bool exchangeHellos(Deadline deadline, std::string &why);
    bool finishBy(Deadline deadline, const bool &done);
    void startServing();

    // The helper thread.
    void readMore();
    void takeBytes(size_t size);
    void queue(std::vector<uint8_t> frame);
    void writeMore();
    void startTicking();
    void tick();
    void lose(int reason);

    const TcpAddress address_;
    const std::shared_ptr<simfront::Clock> clock_;
    FlowLimits limits_;
    int heartbeatMs_ = 0;
    LinkSink *sink_ = nullptr;
    std::atomic<bool> up_{false};
    int wakerHandle_ = 0;
    bool wakerAdded_ = false;

    // Made afresh by each open(); used by the caller's thread until the
    // helper starts, by the helper alone after that.
    std::unique_ptr<asio::io_context> io_;
    std::unique_ptr<asio::ip::tcp::socket> socket_;
    std::unique_ptr<asio::steady_timer> ticker_;
    std::thread helper_;
    FrameReader reader_;
    std::array<uint8_t, 4096> readBuffer_{};
    std::deque<std::vector<uint8_t>> outbox_;
    bool writing_ = false;
    bool lost_ = false; // lost or closing: nothing more goes to the sink
    int64_t lastReceivedMs_ = 0;
    int64_t lastSentMs_ = 0;
};

bool TcpFrontLink::open(LinkSink &sink, std::string &why)
{
    close();
    sink_ = &sink;
    io_ = std::make_unique<asio::io_context>();
    socket_ = std::make_unique<asio::ip::tcp::socket>(*io_);
    ticker_ = std::make_unique<asio::steady_timer>(*io_);
    reader_ = FrameReader{};
    outbox_.clear();
    writing_ = lost_ = false;
    Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenTimeoutMs);
    std::string where = "tcp://" + address_.host + ":" + address_.port;
    if (!connect(deadline, why) || !exchangeHellos(deadline, why)) {
        why = where + ": " + why;
        asio::error_code ignored;
        socket_->close(ignored);
        return false;
    }
    startServing();
    return true;
}

// Runs the io until `done` is set or the deadline passes; past it, cancels
// what is outstanding and returns false.
bool TcpFrontLink::finishBy(Deadline deadline, const bool &done)
{
    io_->restart();
    while (!done && std::chrono::steady_clock::now() < deadline)
        io_->run_one_until(deadline);
    if (done)
        return true;
    asio::error_code ignored;
    socket_->close(ignored);
    io_->restart();
    io_->run();
    return false;
}

bool TcpFrontLink::connect(Deadline deadline, std::string &why)
{
    asio::error_code error;
    asio::ip::tcp::resolver resolver(*io_);
    auto endpoints = resolver.resolve(address_.host, address_.port, error);
    if (error) {
        why = "cannot resolve the address: " + error.message();
        return false;
    }
    bool done = false;
    asio::async_connect(*socket_, endpoints, [&](const asio::error_code &e, const asio::ip::tcp::endpoint &) {
        error = e;
        done = true;
    });
    if (!finishBy(deadline, done)) {
        why = "connection timed out";
        return false;
    }
    if (error) {
        why = "cannot connect: " + error.message();
        return false;
    }
    socket_->set_option(asio::ip::tcp::no_delay(true), error);
    return true;
}

bool TcpFrontLink::exchangeHellos(Deadline deadline, std::string &why)
{
    asio::error_code error;
    asio::write(*socket_, asio::buffer(simfront::wire::encodeHello({})), error);
    simfront::wire::Frame frame;
    FrameReader::Result result = FrameReader::Result::NeedMore;
    while (!error && (result = reader_.next(frame)) == FrameReader::Result::NeedMore) {
        bool done = false;
        size_t size = 0;
        socket_->async_read_some(asio::buffer(readBuffer_), [&](const asio::error_code &e, size_t n) {
            error = e;
            size = n;
            done = true;
        });
        if (!finishBy(deadline, done)) {
            why = "the front sent no hello in time";
            return false;
        }
        reader_.append(readBuffer_.data(), size);
    }
    if (error) {
        why = "connection failed before the front's hello: " + error.message();
        return false;
    }
    simfront::wire::Hello hello;
    if (result != FrameReader::Result::Frame || !simfront::wire::decodeHello(frame, hello) ||
        hello.version != simfront::wire::kVersion || hello.heartbeatMs < 1 || hello.queryRate < 1 ||
        hello.orderRate < 1 || hello.reconnectMs < 1) {
        why = "the peer is not a front server of this version";
        return false;
    }
    limits_ = FlowLimits{hello.queryRate, hello.orderRate, hello.reconnectMs};
    heartbeatMs_ = hello.heartbeatMs;
    return true;
}

void TcpFrontLink::startServing()
{
    lastReceivedMs_ = lastSentMs_ = clock_->nowMs();
    io_->restart();
    // Frames the hello's read may have brought along are served first.
    asio::post(*io_, [this] { takeBytes(0); });
    startTicking();
    wakerHandle_ = clock_->addWaker([io = io_.get(), this] { asio::post(*io, [this] { tick(); }); });
    wakerAdded_ = true;
    up_ = true;
    helper_ = std::thread([this] { io_->run(); });
}

void TcpFrontLink::send(const simfront::Request &request)
{
    if (!up_ || !io_)
        return;
    asio::post(*io_, [this, frame = simfront::wire::encodeRequest(request)]() mutable { queue(std::move(frame)); });
}

void TcpFrontLink::close()
{
    if (wakerAdded_)
        clock_->removeWaker(wakerHandle_);
    wakerAdded_ = false;
    if (helper_.joinable()) {
        asio::post(*io_, [this] {
            lost_ = true;
            asio::error_code ignored;
            socket_->close(ignored);
            ticker_->cancel();
        });
        helper_.join();
    }
    up_ = false;
    ticker_.reset();
    socket_.reset();
    io_.reset();
}

void TcpFrontLink::readMore()
{
    socket_->async_read_some(asio::buffer(readBuffer_), [this](const asio::error_code &error, size_t size) {
        if (lost_)
            return;
        if (error) {
            lose(kReasonNetworkReadFailed);
            return;
        }
        lastReceivedMs_ = clock_->nowMs();
        takeBytes(size);
    });
}

void TcpFrontLink::takeBytes(size_t size)
{
    if (lost_)
        return;
    reader_.append(readBuffer_.data(), size);
    simfront::wire::Frame frame;
    for (;;) {
        FrameReader::Result result = reader_.next(frame);
        if (result == FrameReader::Result::NeedMore)
            break;
        simfront::Notice notice;
        bool heartbeat = result == FrameReader::Result::Frame && frame.kind == simfront::wire::FrameKind::Heartbeat &&
                         frame.payload.empty();
        if (heartbeat)
            continue;
        if (result == FrameReader::Result::Malformed || !simfront::wire::decodeNotice(frame, notice)) {
            lose(kReasonBadPacket);
            return;
        }
        sink_->deliver(notice);
    }
    readMore();
}

void TcpFrontLink::queue(std::vector<uint8_t> frame)
{
    if (lost_)
        return;
    lastSentMs_ = clock_->nowMs();
    outbox_.push_back(std::move(frame));
    if (!writing_)
        writeMore();
}

void TcpFrontLink::writeMore()
{
    if (outbox_.empty() || lost_) {
        writing_ = false;
        return;
    }
    writing_ = true;
    asio::async_write(*socket_, asio::buffer(outbox_.front()), [this](const asio::error_code &error, size_t) {
        if (lost_)
            return;
        if (error) {
            lose(kReasonNetworkWriteFailed);
            return;
        }
        outbox_.pop_front();
        writeMore();
    });
}

// The real timer only makes the helper look at the clock often enough; a
// manual clock also wakes it whenever it moves.
void TcpFrontLink::startTicking()
{
    ticker_->expires_after(std::chrono::milliseconds(std::max(1, heartbeatMs_ / 2)));
    ticker_->async_wait([this](const asio::error_code &error) {
        if (error || lost_)
            return;
        tick();
        startTicking();
    });
}

void TcpFrontLink::tick()
{
    if (lost_)
        return;
    int64_t now = clock_->nowMs();
    if (now - lastReceivedMs_ >= int64_t(simfront::kMissedHeartbeats) * heartbeatMs_) {
        lose(kReasonHeartbeatTimeout);
        return;
    }
    if (now - lastSentMs_ >= heartbeatMs_)
        queue(simfront::wire::encodeHeartbeat());
}

void TcpFrontLink::lose(int reason)
{
    if (lost_)
        return;
    lost_ = true;
    up_ = false;
    asio::error_code ignored;
    socket_->close(ignored);
    ticker_->cancel();
    sink_->linkLost(reason);
}

} // namespace

bool parseTcpAddress(const std::string &address, TcpAddress &out, std::string &why)
{
    const std::string scheme = "tcp://";
    std::string rest = address.rfind(scheme, 0) == 0 ? address.substr(scheme.size()) : "";
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    size_t colon = rest.rfind(':');
    std::string host = colon == std::string::npos ? "" : rest.substr(0, colon);
    std::string port = colon == std::string::npos ? "" : rest.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    bool digits = !port.empty() && port.size() <= 5 && 
                  std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (host.empty() || !digits || std::stoi(port) < 1 || std::stoi(port) > 65535) {
        why = "front address '" + address + "': expected tcp://HOST:PORT with a port from 1 to 65535";
        return false;
    }
    out = TcpAddress{host, port};
    return true;
}

std::unique_ptr<FrontLink> makeTcpLink(const TcpAddress &address, std::shared_ptr<simfront::Clock> clock)
{
    return std::make_unique<TcpFrontLink>(address, std::move(clock));
}

} // namespace nuvtrade
