#include "simfront/front_connection.h"

#include "wire/reused_buffer.h"
#include "wire/wire_format.h"

namespace simfront {

namespace {

// Uses the error-code form because the client may be gone already, in which case the other form
// would throw.
std::string peerOf(const asio::ip::tcp::socket& socket) {
    asio::error_code error;
    auto remote = socket.remote_endpoint(error);
    return error ? std::string("unknown peer") : remote.address().to_string() + ":" + std::to_string(remote.port());
}

}  // namespace

// The peer's name is taken before the socket is moved into the link. The setup argument is moved
// from as well, so the body reads setup_.
FrontConnection::FrontConnection(asio::ip::tcp::socket socket, Setup setup)
    : setup_(std::move(setup)), peer_(peerOf(socket)) {
    asio::error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    link_ = std::make_shared<wire::FramedSocket>(std::move(socket), setup_.engine->clock(),
                                                 wire::OutboxLimits{setup_.maxUnsentBytes, setup_.shared});
}

FrontConnection::~FrontConnection() = default;

void FrontConnection::start() {
    startedMs_ = setup_.engine->clock().nowMs();
    log("connection from " + peer_);
    wire::FramedSocket::Handlers handlers;
    handlers.frame = [this](const wire::Frame& frame) { return handleFrame(frame); };
    handlers.ended = [this](wire::FramedSocket::End end, const std::string& detail) {
        end == wire::FramedSocket::End::PeerClosed ? this->end("closed by the client") : this->end(detail);
    };
    // What this read's requests changed is journaled before their answers,
    // and those they made for other connections, are written.
    handlers.settled = [this] { setup_.engine->flushJournal(); };
    link_->start(std::move(handlers), setup_.heartbeatMs);
}

void FrontConnection::tick(int64_t nowMs) {
    if (ended_) return;
    if (connectionId_ == 0 && nowMs - startedMs_ >= setup_.helloTimeoutMs) {
        end("no hello within " + std::to_string(setup_.helloTimeoutMs) + " ms");
        return;
    }
    // Heartbeats alone would keep a connection that never logs in open for
    // good, holding a place other clients need.
    if (!loggedIn_ && nowMs - startedMs_ >= setup_.loginTimeoutMs) {
        end("no accepted login within " + std::to_string(setup_.loginTimeoutMs) + " ms");
        return;
    }
    link_->tick();
}

void FrontConnection::end(const std::string& why) {
    if (ended_) return;
    ended_ = true;
    if (connectionId_ != 0) setup_.engine->disconnect(connectionId_);  // no notice is delivered after this
    link_->close();
    {
        MutexLock lock(deliveredMutex_);
        wire::freeRoom(delivered_);
    }
    log("connection from " + peer_ + " ended: " + why);
    if (setup_.onEnded) setup_.onEnded(this);
}

void FrontConnection::deliver(const Notice& notice) { deliverAll(std::span<const Notice>(&notice, 1)); }

void FrontConnection::deliverAll(std::span<const Notice> notices) {
    bool first;
    {
        MutexLock lock(deliveredMutex_);
        first = delivered_.empty() && !handling_;
        for (const Notice& notice : notices) wire::appendNotice(delivered_, notice);
    }
    // One hand-off to the io thread carries every notice queued before it runs.
    if (first) asio::post(link_->socket().get_executor(), [self = shared_from_this()] { self->flushDelivered(); });
}

void FrontConnection::flushDelivered() {
    {
        MutexLock lock(deliveredMutex_);
        flushing_.swap(delivered_);
        handling_ = false;
    }
    if (!flushing_.empty()) link_->send(flushing_);
    // A replay of a long day is not kept as this connection's size for good.
    wire::clearKeepingRoom(flushing_, wire::kKeptFrameBytes);
}

// A connection ended inside one of its frames (a refused frame, an outbox
// past its limit, room made for others) is let go by the server at once,
// while its frame handler and the link's end of the read are still to run:
// it is kept until the io thread's turn is over.
bool FrontConnection::handleFrame(const wire::Frame& frame) {
    std::shared_ptr<FrontConnection> self = shared_from_this();
    bool accepted = answerFrame(frame);
    if (ended_) asio::post(link_->socket().get_executor(), [self] {});
    return accepted;
}

// False when the frame is not one the client may send now.
bool FrontConnection::answerFrame(const wire::Frame& frame) {
    if (connectionId_ == 0) return answerHello(frame);
    if (frame.kind == wire::FrameKind::Heartbeat) return true;
    Request request{RequestKind::UserLogin, 0, {}, {}};
    if (!wire::decodeRequest(frame, request)) return false;
    {
        MutexLock lock(deliveredMutex_);
        handling_ = true;
    }
    try {
        setup_.engine->handle(connectionId_, request);
    } catch (const std::exception& error) {
        {
            MutexLock lock(deliveredMutex_);
            handling_ = false;
        }
        end(std::string("request failed in the engine: ") + error.what());
        return true;
    }
    if (request.kind == RequestKind::UserLogin) noteLogin(request);
    // This session's answers go to the outbox, and under its limits, before
    // the next request is read.
    flushDelivered();
    return true;
}

bool FrontConnection::answerHello(const wire::Frame& frame) {
    wire::Hello hello;
    if (!wire::decodeHello(frame, hello) || hello.version != wire::kVersion) return false;
    const Settings& settings = setup_.engine->settings();
    wire::Hello answer;
    answer.queryRate = settings.queryRate;
    answer.orderRate = settings.orderRate;
    answer.reconnectMs = settings.reconnectMs;
    answer.heartbeatMs = setup_.heartbeatMs;
    // Sent before connecting to the engine, so that no notice can precede the hello on the wire.
    if (!link_->send(wire::encodeHello(answer))) return true;  // the link has ended already
    connectionId_ = setup_.engine->connect(this);
    return true;
}

// A refused login is answered with a bare ErrorID; the log says why, so that
// a client that reached another front than it meant (one whose accounts do
// not hold it) is told apart from a fault of this one.
void FrontConnection::noteLogin(const Request& request) {
    Engine::LoginState state = setup_.engine->loginState(connectionId_);
    if (!state.refusal.empty()) {
        const auto& login = std::get<CThostFtdcReqUserLoginField>(request.body);
        log("connection from " + peer_ + ": login of " + textOf(login.UserID) + " refused: " + state.refusal);
    }
    loggedIn_ = loggedIn_ || state.loggedIn;
}

void FrontConnection::log(const std::string& line) const {
    if (setup_.log) setup_.log(line);
}

}  // namespace simfront
