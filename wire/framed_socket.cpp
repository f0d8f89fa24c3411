#include "wire/framed_socket.h"

#include "wire/heartbeat.h"
#include "wire/wire_format.h"

namespace wire {

bool OutboxBudget::take(size_t size) {
    while (used + size > limit)
        if (!makeRoom || !makeRoom()) return false;
    used += size;
    return true;
}

FramedSocket::FramedSocket(asio::ip::tcp::socket socket, Clock& clock, OutboxLimits limits)
    : socket_(std::move(socket)), clock_(clock), limits_(limits) {}

FramedSocket::~FramedSocket() { releaseOutbox(); }

void FramedSocket::start(Handlers handlers, int heartbeatMs) {
    handlers_ = std::move(handlers);
    heartbeatMs_ = heartbeatMs;
    lastFrameMs_ = lastSentMs_ = clock_.nowMs();
    readMore();
}

bool FramedSocket::send(std::vector<uint8_t> frame) {
    if (closed_) return false;
    size_t size = frame.size();
    if (unsentBytes_ + size > limits_.maxUnsentBytes) {
        finish(End::OverLimit, "the peer leaves its notices unread");
        return false;
    }
    if (limits_.shared) {
        bool taken = limits_.shared->take(size);
        if (taken && closed_)  // room was made by ending this very link
            limits_.shared->giveBack(size);
        if (!taken || closed_) {
            finish(End::OverLimit, "the peers together leave more unread than the server holds");
            return false;
        }
    }
    lastSentMs_ = clock_.nowMs();
    unsentBytes_ += size;
    outbox_.push_back(std::move(frame));
    if (!writing_) writeMore();
    return true;
}

void FramedSocket::tick() {
    if (closed_ || heartbeatMs_ <= 0) return;
    int64_t now = clock_.nowMs();
    if (now - lastFrameMs_ >= int64_t(kMissedHeartbeats) * heartbeatMs_) {
        finish(End::Silent, "no frame for " + std::to_string(now - lastFrameMs_) + " ms");
        return;
    }
    if (now - lastSentMs_ >= heartbeatMs_) send(encodeHeartbeat());
}

void FramedSocket::resume() {
    if (!held_) return;
    held_ = false;
    asio::post(socket_.get_executor(), [self = shared_from_this()] {
        if (!self->closed_) self->takeBytes(0);
    });
}

void FramedSocket::close() {
    if (closed_) return;
    closed_ = true;
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    heldAtClose_ = unsentBytes_;
    releaseOutbox();
}

void FramedSocket::readMore() {
    socket_.async_read_some(asio::buffer(readBuffer_),
                            [self = shared_from_this()](const asio::error_code& error, size_t size) {
                                if (self->closed_) return;
                                if (error == asio::error::eof)
                                    self->finish(End::PeerClosed, "closed by the peer");
                                else if (error)
                                    self->finish(End::ReadFailed, error.message());
                                else
                                    self->takeBytes(size);
                            });
}

void FramedSocket::takeBytes(size_t size) {
    if (size > 0) reader_.append(readBuffer_.data(), size);
    Frame frame;
    for (;;) {
        FrameReader::Result result = reader_.next(frame);
        if (result == FrameReader::Result::NeedMore) break;
        bool bad =
            result == FrameReader::Result::Malformed || (frame.kind == FrameKind::Heartbeat && !frame.payload.empty());
        if (bad || !handlers_.frame(frame)) {
            finish(End::BadFrame, "malformed frame refused");
            return;
        }
        if (closed_) return;
        lastFrameMs_ = clock_.nowMs();
        if (held_) return;
    }
    readMore();
}

// Every frame queued so far goes out in one write; frames queued meanwhile
// wait for the next.
void FramedSocket::writeMore() {
    if (closed_ || outbox_.empty()) {
        writing_ = false;
        return;
    }
    writing_ = true;
    inFlight_.swap(outbox_);
    gathered_.clear();
    for (const auto& frame : inFlight_) gathered_.push_back(asio::buffer(frame));
    asio::async_write(socket_, gathered_, [self = shared_from_this()](const asio::error_code& error, size_t) {
        if (self->closed_) {
            self->inFlight_ = {};  // the write is over: its frames may go now
            return;
        }
        if (error) {
            self->finish(End::WriteFailed, error.message());
            return;
        }
        size_t written = 0;
        for (const auto& frame : self->inFlight_) written += frame.size();
        self->unsentBytes_ -= written;
        if (self->limits_.shared) self->limits_.shared->giveBack(written);
        self->inFlight_.clear();
        self->writeMore();
    });
}

void FramedSocket::finish(End end, const std::string& detail) {
    if (closed_) return;
    close();
    if (handlers_.ended) handlers_.ended(end, detail);
}

// Gives back what the outbox holds and its share of the shared budget. The
// frames of a write still in progress stay until it completes, which a
// closed socket makes it do at once.
void FramedSocket::releaseOutbox() {
    if (limits_.shared) limits_.shared->giveBack(unsentBytes_);
    unsentBytes_ = 0;
    outbox_ = {};
}

}  // namespace wire
