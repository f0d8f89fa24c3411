#include "wire/framed_socket.h"

#include "wire/heartbeat.h"
#include "wire/reused_buffer.h"
#include "wire/send_now.h"
#include "wire/wire_format.h"

#include <algorithm>

namespace wire {

bool OutboxBudget::take(size_t size) {
    while (used + size > limit)
        if (!makeRoom || !makeRoom()) return false;
    used += size;
    peak = std::max(peak, used);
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

bool FramedSocket::send(const uint8_t* frames, size_t size) {
    if (closed_) return false;
    if (unsentBytes_ + size > limits_.maxUnsentBytes) {
        finish(End::OverLimit, "the peer leaves its notices unread");
        return false;
    }
    if (limits_.shared && !growWithinBudget(outboxOnIoThread().size() + size)) return false;
    lastSentMs_ = clock_.nowMs();
    MutexLock lock(writeMutex_);
    unsentBytes_ += size;
    outbox_.insert(outbox_.end(), frames, frames + size);
    // While the io thread takes what it read, doneReading writes it all at
    // the end; a write posted now would only cost the io thread another turn.
    if (!reading_) postWriteLocked();
    return true;
}

// Only links without outbox limits come here (the client's): a frame that
// would pass a limit ends the link, which only the io thread may do.
void FramedSocket::sendFromAnyThread(const std::vector<uint8_t>& frames) {
    MutexLock lock(writeMutex_);
    if (closed_) return;
    lastSentMs_ = clock_.nowMs();
    if (reading_) {  // the io thread is awake and writes the outbox when it is done
        unsentBytes_ += frames.size();
        outbox_.insert(outbox_.end(), frames.begin(), frames.end());
        return;
    }
    size_t written = 0;
    if (!writing_ && !writeDue_ && outbox_.empty()) {
        // A failure is left to the io thread's write, which sees it too.
        written = wire::sendNow(socket_, frames.data(), frames.size());
    }
    if (written == frames.size()) return;
    // The rest goes first in the outbox, so no frame of the io thread's cuts it.
    unsentBytes_ += frames.size() - written;
    outbox_.insert(outbox_.end(), frames.begin() + ptrdiff_t(written), frames.end());
    postWriteLocked();
}

// Only the io thread grows the outbox of a link with a shared budget, so its
// capacity may be read here without the lock (outboxOnIoThread).
bool FramedSocket::growWithinBudget(size_t needed) {
    size_t room = outboxOnIoThread().capacity();
    if (needed <= room) return true;
    size_t grown = std::max(needed, 2 * room);
    bool taken = limits_.shared->take(grown);
    if (taken && closed_)  // room was made by ending this very link
        limits_.shared->giveBack(grown);
    if (!taken || closed_) {
        finish(End::OverLimit, "the peers together leave more unread than the server holds");
        return false;
    }
    {
        MutexLock lock(writeMutex_);
        outbox_.reserve(grown);
    }
    limits_.shared->giveBack(room);
    charged_ += grown - room;
    return true;
}

void FramedSocket::emptyInFlight() {
    size_t room = inFlight_.capacity();
    // A burst for a slow reader is not kept as the link's size for good.
    clearKeepingRoom(inFlight_, kKeptFrameBytes);
    if (!limits_.shared) return;
    limits_.shared->giveBack(room - inFlight_.capacity());
    charged_ -= room - inFlight_.capacity();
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
    {
        // Under the lock, so that no other thread writes to a descriptor
        // being closed (and perhaps reused at once).
        MutexLock lock(writeMutex_);
        closed_ = true;
        asio::error_code ignored;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        heldAtClose_ = unsentBytes_;
    }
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
                                else {
                                    {
                                        MutexLock lock(self->writeMutex_);
                                        self->reading_ = true;
                                    }
                                    self->takeBytes(size);
                                    self->doneReading();
                                }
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
            if (handlers_.settled) handlers_.settled();
            finish(End::BadFrame, "malformed frame refused");
            return;
        }
        if (closed_ || held_) break;
        lastFrameMs_ = clock_.nowMs();
    }
    if (handlers_.settled) handlers_.settled();
    if (!closed_ && !held_) readMore();
}

void FramedSocket::doneReading() {
    {
        MutexLock lock(writeMutex_);
        reading_ = false;
        if (closed_ || writing_ || writeDue_ || outbox_.empty()) return;
    }
    writeMore();
}

// The write starts after the handlers the io thread has queued now, so that
// the frames they queue too go with it: one write for a read's answers, or
// for a burst of requests, instead of one for the first frame and one for
// the rest.
void FramedSocket::postWriteLocked() {
    if (writing_ || writeDue_) return;
    writeDue_ = true;
    asio::post(socket_.get_executor(), [self = shared_from_this()] {
        {
            MutexLock lock(self->writeMutex_);
            self->writeDue_ = false;
        }
        self->writeMore();
    });
}

// Every frame queued so far goes out in one write; frames queued meanwhile
// wait for the next. What the socket takes at once is written here, without
// an asynchronous write whose completion would cost the io thread another
// turn of its loop (and a poll of the descriptors); only a rest it does not
// take waits for the socket.
void FramedSocket::writeMore() {
    for (;;) {
        {
            MutexLock lock(writeMutex_);
            if (closed_ || writing_ || outbox_.empty()) return;
            writing_ = true;
            inFlight_.swap(outbox_);
        }
        // A failure is left to the asynchronous write, which reports it.
        const size_t now = sendNow(socket_, inFlight_.data(), inFlight_.size());
        if (now < inFlight_.size()) {
            writeRest(now);
            return;
        }
        {
            MutexLock lock(writeMutex_);
            writing_ = false;
            unsentBytes_ -= now;
        }
        emptyInFlight();
    }
}

void FramedSocket::writeRest(size_t written) {
    asio::async_write(socket_, asio::buffer(inFlight_.data() + written, inFlight_.size() - written),
                      [self = shared_from_this()](const asio::error_code& error, size_t) {
                          size_t sent = self->inFlight_.size();
                          {
                              MutexLock lock(self->writeMutex_);
                              self->writing_ = false;
                              if (!self->closed_ && !error) self->unsentBytes_ -= sent;
                          }
                          if (self->closed_) {
                              freeRoom(self->inFlight_);  // the write is over: its bytes may go now
                              return;
                          }
                          if (error) {
                              self->finish(End::WriteFailed, error.message());
                              return;
                          }
                          self->emptyInFlight();
                          self->writeMore();
                      });
}

void FramedSocket::finish(End end, const std::string& detail) {
    if (closed_) return;
    if (end == End::BadFrame) writeWhatFits();
    close();
    if (handlers_.ended) handlers_.ended(end, detail);
}

// A peer dropped for a bad frame still gets the answers to the frames it
// sent before it, as far as the socket takes them now: they wait for a write
// that would start only after the link has closed. A write in progress has
// the stream, so nothing is added behind it.
void FramedSocket::writeWhatFits() {
    MutexLock lock(writeMutex_);
    if (writing_ || outbox_.empty()) return;
    asio::error_code ignored;
    socket_.non_blocking(true, ignored);
    socket_.write_some(asio::buffer(outbox_), ignored);
}

// Gives back what the outbox holds and its share of the shared budget. The
// frames of a write still in progress stay until it completes, which a
// closed socket makes it do at once.
void FramedSocket::releaseOutbox() {
    MutexLock lock(writeMutex_);
    if (limits_.shared && charged_ > 0) limits_.shared->giveBack(charged_);
    charged_ = 0;
    unsentBytes_ = 0;
    freeRoom(outbox_);
}

}  // namespace wire
