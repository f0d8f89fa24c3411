// A word one thread sleeps on and other threads wake it through. The client
// thread sleeps on one between the host's orders: a condition variable would
// do, but glibc's sleeper takes its mutex back marked as contended, so that
// every wake-up costs it a second system call (to wake no one) when it lets
// the mutex go; here the sleeper makes one system call to sleep and the waker one
// to wake it, and a wake while no one sleeps costs none. Its platform sides:
// wake_word_posix.cpp (a futex), wake_word_win32.cpp (WaitOnAddress).
#ifndef NUVTRADE_CTP_WAKE_WORD_H
#define NUVTRADE_CTP_WAKE_WORD_H

#include <atomic>
#include <cstdint>

namespace nuvtrade {

class WakeWord {
public:
    // From here on a wake() ends the next sleep(), even one that has not
    // begun yet. The sleeper arms the word under the lock its wakers take to
    // see that it sleeps, so no wake falls between its last look and its sleep.
    void arm() { word_.store(kArmed); }
    // Sleeps until a wake() since arm(), or `timeoutMs` passed (-1: no
    // limit); it may also return sooner, for no reason.
    void sleep(int64_t timeoutMs);
    // As arm(), for a sleeper that waits elsewhere (in its link, which it
    // reads meanwhile) rather than on the word: the wake() that takes the
    // word then says so, and its caller ends that wait.
    void armElsewhere() { word_.store(kElsewhere); }
    // After a wait elsewhere: the word is taken back from the wakers; one
    // that took it first ends that wait (or the next one) when it can.
    void disarm() { word_.store(kIdle); }
    // Wakes the sleeper if the word is armed; costs nothing otherwise. True
    // when the sleeper waits elsewhere, for the caller to wake it there.
    bool wake() {
        uint32_t was = word_.exchange(kIdle);
        if (was == kArmed) wakeSleeper();
        return was == kElsewhere;
    }

private:
    static constexpr uint32_t kIdle = 0, kArmed = 1, kElsewhere = 2;
    void wakeSleeper();
    std::atomic<uint32_t> word_{kIdle};
};

}  // namespace nuvtrade

#endif
