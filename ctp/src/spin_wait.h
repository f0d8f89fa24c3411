// Waiting without sleeping, for waits that end within microseconds: a
// sleeping thread costs the thread that ends its wait a system call to wake
// it, and itself a scheduler wake-up, each worth many such waits.
#ifndef NUVTRADE_CTP_SPIN_WAIT_H
#define NUVTRADE_CTP_SPIN_WAIT_H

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

// A mutex for sections of a few hundred nanoseconds that two busy threads
// take in turn (a host thread's request and the client thread's notices): a
// taker that finds it held tries again for about a microsecond before it
// sleeps, since the holder is about to let go.
class SpinningMutex {
public:
    void lock() {
        for (int i = 0; i < kTries; ++i) {
            if (mutex_.try_lock()) return;
            cpuRelax();
        }
        mutex_.lock();
    }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

private:
    static constexpr int kTries = 64;
    std::mutex mutex_;
};

}  // namespace nuvtrade

#endif
