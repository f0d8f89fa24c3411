#include "simfront/front_connection.h"

#include "simfront/front_server.h"
#include "simfront/wire_format.h"

namespace simfront {

FrontConnection::FrontConnection(asio::ip::tcp::socket socket, Setup setup)
    : socket_(std::move(socket)), setup_(std::move(setup))
{
    asio::error_code error;
    auto remote = socket_.remote_endpoint(error);
    peer_ = error ? std::string("unknown peer") : remote.address().to_string() + ":" + std::to_string(remote.port());
}

FrontConnection::~FrontConnection() = default;

void FrontConnection::start()
{
    lastReceivedMs_ = lastSentMs_ = setup_.engine->clock().nowMs();
    log("connection from " + peer_);
    readMore();
}

void FrontConnection::tick(int64_t nowMs)
{
    if (ended_)
        return;
    if (nowMs - lastReceivedMs_ >= int64_t(kMissedHeartbeats) * setup_.heartbeatMs) {
        end("heartbeat timeout");
        return;
    }
    if (nowMs - lastSentMs_ >= setup_.heartbeatMs)
        queue(wire::encodeHeartbeat());
}

void FrontConnection::end(const std::string &why)
{
    if (ended_)
        return;
    ended_ = true;
    if (connectionId_ != 0)
        setup_.engine->disconnect(connectionId_); // no notice is delivered after this
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    log("connection from " + peer_ + " ended: " + why);
    if (setup_.onEnded)
        setup_.onEnded(this);
}

void FrontConnection::deliver(const Notice &notice)
{
    std::vector<uint8_t> frame = wire::encodeNotice(notice);
    {
        std::lock_guard<std::mutex> lock(deliveredMutex_);
        delivered_.push_back(std::move(frame));
    }
    asio::post(socket_.get_executor(), [self = shared_from_this()] { self->flushDelivered(); });
}

void FrontConnection::flushDelivered()
{
    std::vector<std::vector<uint8_t>> frames;
    {
        std::lock_guard<std::mutex> lock(deliveredMutex_);
        frames.swap(delivered_);
    }
    for (auto &frame : frames)
        queue(std::move(frame));
}

void FrontConnection::readMore()
{
    socket_.async_read_some(asio::buffer(readBuffer_),
                            [self = shared_from_this()](const asio::error_code &error, size_t size) {
                                if (self->ended_)
                                    return;
                                if (error) {
                                    self->end(error == asio::error::eof ? "closed by the client" : error.message());
                                    return;
                                }
                                self->takeBytes(size);
                            });
}

void FrontConnection::takeBytes(size_t size)
{
    lastReceivedMs_ = setup_.engine->clock().nowMs();
    reader_.append(readBuffer_.data(), size);
    wire::Frame frame;
    for (;;) {
        auto result = reader_.next(frame);
        if (result == wire::FrameReader::Result::NeedMore)
            break;
        if (result == wire::FrameReader::Result::Malformed || !handleFrame(frame)) {
            end("malformed frame refused");
            return;
        }
        if (ended_)
            return;
    }
    readMore();
}

// False when the frame is not one the client may send now.
bool FrontConnection::handleFrame(const wire::Frame &frame)
{
    if (connectionId_ == 0)
        return answerHello(frame);
    if (frame.kind == wire::FrameKind::Heartbeat)
        return frame.payload.empty();
    Request request{RequestKind::UserLogin, 0, {}, {}};
    if (!wire::decodeRequest(frame, request))
        return false;
    try {
        setup_.engine->handle(connectionId_, request);
    } catch (const std::exception &error) {
        end(std::string("request failed in the engine: ") + error.what());
    }
    return true;
}

bool FrontConnection::answerHello(const wire::Frame &frame)
{
    wire::Hello hello;
    if (!wire::decodeHello(frame, hello) || hello.version != wire::kVersion)
        return false;
    const Settings &settings = setup_.engine->settings();
    wire::Hello answer;
    answer.queryRate = settings.queryRate;
    answer.orderRate = settings.orderRate;
    answer.reconnectMs = settings.reconnectMs;
    answer.heartbeatMs = setup_.heartbeatMs;
    queue(wire::encodeHello(answer));
    connectionId_ = setup_.engine->connect(this);
    return true;
}

void FrontConnection::queue(std::vector<uint8_t> frame)
{
    if (ended_)
        return;
    if (unsentBytes_ + frame.size() > setup_.maxUnsentBytes) {
        end("the client leaves its notices unread");
        return;
    }
    lastSentMs_ = setup_.engine->clock().nowMs();
    unsentBytes_ += frame.size();
    outbox_.push_back(std::move(frame));
    if (!writing_)
        writeMore();
}

void FrontConnection::writeMore()
{
    if (outbox_.empty() || ended_) {
        writing_ = false;
        return;
    }
    writing_ = true;
    asio::async_write(socket_, asio::buffer(outbox_.front()),
                      [self = shared_from_this()](const asio::error_code &error, size_t) {
                          if (self->ended_)
                              return;
                          if (error) {
                              self->end("write failed: " + error.message());
                              return;
                          }
                          self->unsentBytes_ -= self->outbox_.front().size();
                          self->outbox_.pop_front();
                          self->writeMore();
                      });
}

void FrontConnection::log(const std::string &line) const
{
    if (setup_.log)
        setup_.log(line);
}

} // namespace simfront
