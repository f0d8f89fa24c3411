// Waiting without sleeping, for waits that end within microseconds: a
// sleeping thread costs the thread that ends its wait a system call to wake
// it, and itself a scheduler wake-up, each worth many such waits.
#ifndef NUVTRADE_CTP_SPIN_WAIT_H
#define NUVTRADE_CTP_SPIN_WAIT_H

#include "sync/thread_annotations.h"

#include <chrono>
#include <cstdint>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace nuvtrade {

// Tells the core that this is a wait loop: it yields to a sibling thread and
// saves power, without leaving user space.
inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Looks at `ended()` without sleeping for at most `nanos`; true once it
// holds. The clock is read once every 64 looks.
template <class Ended>
bool watchFor(int64_t nanos, Ended ended) {
    auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(nanos);
    do {
        for (int i = 0; i < 64; ++i) {
            if (ended()) return true;
            cpuRelax();
        }
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

// A mutex for sections of a few hundred nanoseconds that two busy threads
// take in turn (a host thread's request and the client thread's notices): a
// taker that finds it held tries again for about a microsecond before it
// sleeps, since the holder is about to let go.
class CAPABILITY("mutex") SpinningMutex {
public:
    void lock() ACQUIRE() {
        for (int i = 0; i < kTries; ++i) {
            if (mutex_.try_lock()) return;
            cpuRelax();
        }
        mutex_.lock();
    }
    bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }

private:
    static constexpr int kTries = 64;
    std::mutex mutex_;
};

// Holds m from construction to destruction, or until unlock().
class SCOPED_CAPABILITY SpinningLock {
public:
    explicit SpinningLock(SpinningMutex& m) ACQUIRE(m) : m_(m) { m_.lock(); }
    ~SpinningLock() RELEASE() {
        if (held_) m_.unlock();
    }
    SpinningLock(const SpinningLock&) = delete;
    SpinningLock& operator=(const SpinningLock&) = delete;
    void unlock() RELEASE() {
        m_.unlock();
        held_ = false;
    }

private:
    SpinningMutex& m_;
    bool held_ = true;
};

}  // namespace nuvtrade

#endif
