// One end of a link, the same on the client and on the front server: reads
// whole frames and hands them over, writes every frame queued while the io
// thread is busy in one write once it is done (the frames a read's requests
// answer go out together), sends a heartbeat when its own side has been quiet
// for an interval,
// and ends the link when the peer has sent no whole frame for
// kMissedHeartbeats intervals (a trickle of bytes that never completes a
// frame does not count). Everything runs on the io thread of its socket;
// pending operations keep the object alive, so make it with make_shared.
#ifndef NUVTRADE_WIRE_FRAMED_SOCKET_H
#define NUVTRADE_WIRE_FRAMED_SOCKET_H

#include "sync/annotated_mutex.h"
#include "wire/clock.h"
#include "wire/frame_reader.h"

#include <asio.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace wire {

// The room the outboxes of many links hold (their buffers' capacity, not
// only the bytes queued in them), summed, so that peers that do not read
// cannot together make the links hold more than `limit`. Used from one
// thread: the io thread of every link that shares it.
struct OutboxBudget {
    explicit OutboxBudget(size_t maxBytes) : limit(maxBytes) {}
    // Takes `size` bytes; when they do not fit, asks makeRoom (which may end
    // links, this one too) until they do or it frees nothing.
    bool take(size_t size);
    void giveBack(size_t size) { used -= size; }

    const size_t limit;
    size_t used = 0;
    size_t peak = 0;  // the most `used` has been
    // Ends a link to free its bytes; false when there is none to end.
    std::function<bool()> makeRoom;
};

// How much a link may queue unwritten before it is ended.
struct OutboxLimits {
    size_t maxUnsentBytes = std::numeric_limits<size_t>::max();
    // Outlives the socket; null: no shared cap. What a link charges to it is
    // the room of both its buffers, taken before a buffer grows (while it
    // grows, the old room and the new are both held).
    OutboxBudget* shared = nullptr;
};

class FramedSocket final : public std::enable_shared_from_this<FramedSocket> {
public:
    enum class End {
        PeerClosed,  // end of stream
        ReadFailed,
        WriteFailed,
        Silent,     // no whole frame for too long
        BadFrame,   // malformed, or refused by the frame handler
        OverLimit,  // the peer leaves more unread than the outbox may hold
    };

    struct Handlers {
        // A whole frame, heartbeats included (one with a payload is refused
        // before it gets here); returning false ends the link with End::BadFrame.
        std::function<bool(const Frame&)> frame;
        // The link ended on its own (not by close()); called at most once.
        std::function<void(End, const std::string& detail)> ended;
        // The frames of one read have been handled, before anything they
        // answered is written (by a link ended for a bad frame too); may be
        // null.
        std::function<void()> settled;
    };

    // `clock` outlives the socket.
    FramedSocket(asio::ip::tcp::socket socket, Clock& clock, OutboxLimits limits = {});
    ~FramedSocket();
    FramedSocket(const FramedSocket&) = delete;
    FramedSocket& operator=(const FramedSocket&) = delete;

    // Starts reading. A heartbeat interval of 0 sends no heartbeats and
    // never ends the link for silence (until setHeartbeat).
    void start(Handlers handlers, int heartbeatMs);
    void setHeartbeat(int heartbeatMs) { heartbeatMs_ = heartbeatMs; }
    // Queues whole frames (their bytes are copied); the write starts once the
    // io thread's current work is done. False when the link has ended, or is
    // ended now because the bytes would pass the outbox's limits.
    bool send(const uint8_t* frames, size_t size);
    bool send(const std::vector<uint8_t>& frames) { return send(frames.data(), frames.size()); }
    // The same from any thread, for a link without outbox limits: while the
    // io thread is taking what it read, the frames wait for it in the outbox
    // and it writes them when it is done (no system call on the calling
    // thread, and one write for everything its callbacks sent); otherwise
    // they are written at once on the calling thread when nothing is queued
    // before them, and what the socket does not take now is queued for the
    // io thread. Frames keep the order of the calls. Nothing happens once
    // the link is closed.
    void sendFromAnyThread(const std::vector<uint8_t>& frames);
    // Sends a heartbeat when due; ends a silent link.
    void tick();
    // Frames after the current one wait, unread, until resume(): a peer's
    // first frame may need an answer before what follows it is looked at.
    void hold() { held_ = true; }
    void resume();
    // Closes the socket and gives back the outbox's memory; no handler is
    // called after it. Idempotent.
    void close();

    bool closed() const { return closed_; }
    // What the outbox held when the link closed, now given back.
    size_t heldAtClose() const { return heldAtClose_; }
    size_t unsentBytes() const { return unsentBytes_.load(); }
    asio::ip::tcp::socket& socket() { return socket_; }

private:
    void readMore();
    void takeBytes(size_t size);
    // After the io thread took what it read: writes what was queued meanwhile.
    void doneReading();
    void postWriteLocked() REQUIRES(writeMutex_);
    // The outbox read without the lock: on a link with a shared budget (its
    // only callers') only the io thread changes it, and they run there.
    const std::vector<uint8_t>& outboxOnIoThread() const NO_THREAD_SAFETY_ANALYSIS { return outbox_; }
    void writeMore();
    // Leaves the in-flight bytes after the first `written` to an
    // asynchronous write.
    void writeRest(size_t written);
    void finish(End end, const std::string& detail);
    void writeWhatFits();
    void releaseOutbox();
    // Grows the outbox to hold `needed` bytes within the shared budget;
    // false when the link has been ended for want of room.
    bool growWithinBudget(size_t needed);
    // The in-flight buffer emptied after its write, its spare room given back.
    void emptyInFlight();

    asio::ip::tcp::socket socket_;
    Clock& clock_;
    const OutboxLimits limits_;
    Handlers handlers_;
    int heartbeatMs_ = 0;
    FrameReader reader_;
    std::array<uint8_t, 16384> readBuffer_{};
    // The bytes of the frames waiting for the next write, and of those the
    // write in progress carries (kept alive until it completes). The two
    // buffers trade places at each write, so a busy link allocates nothing.
    // The io thread changes the write state under writeMutex_ and reads it
    // without (it is the only other writer's reader); sendFromAnyThread takes
    // the lock for all of it, and writes to the socket under it. closed_ and
    // heldAtClose_ are read so, without the lock, and are left unchecked. A
    // leaf lock: no other lock is taken under it.
    Mutex writeMutex_;
    std::vector<uint8_t> outbox_ GUARDED_BY(writeMutex_);
    std::vector<uint8_t> inFlight_;        // io thread only
    std::atomic<size_t> unsentBytes_ = 0;  // in outbox_ and inFlight_
    size_t charged_ = 0;                   // room taken from limits_.shared, io thread only
    size_t heldAtClose_ = 0;
    bool writing_ GUARDED_BY(writeMutex_) = false;
    bool writeDue_ GUARDED_BY(writeMutex_) = false;  // a write is posted to start
    // The io thread is taking what it read, and writes at the end.
    bool reading_ GUARDED_BY(writeMutex_) = false;
    bool closed_ = false;
    bool held_ = false;
    int64_t lastFrameMs_ = 0;
    std::atomic<int64_t> lastSentMs_ = 0;
};

inline bool isHeartbeat(const Frame& frame) { return frame.kind == FrameKind::Heartbeat; }

}  // namespace wire

#endif
