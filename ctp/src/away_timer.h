// A timer that one thread arms and disarms without waking the thread that
// sleeps until it fires. A tcp:// link's own thread sleeps on one while the
// client's thread, waiting for notices, reads the link itself: the client's
// thread arms it whenever it stops waiting (to run callbacks) and disarms it
// when it comes back, so the link's thread wakes only when the client's has
// been away longer than the timer's time, and then reads in its place.
// Its platform sides: away_timer_posix.cpp (a timerfd and an eventfd, polled),
// away_timer_win32.cpp (none yet: the link's own thread always reads there).
#ifndef NUVTRADE_CTP_AWAY_TIMER_H
#define NUVTRADE_CTP_AWAY_TIMER_H

#include <cstdint>

namespace nuvtrade {

class AwayTimer {
public:
    AwayTimer();
    ~AwayTimer();
    AwayTimer(const AwayTimer&) = delete;
    AwayTimer& operator=(const AwayTimer&) = delete;

    // False where the platform has no such timer; every call below is then
    // harmless and waitForFiring returns false at once.
    bool available() const;
    // Fires `micros` from now, unless disarmed or armed again before.
    void arm(int64_t micros);
    void disarm();
    // Sleeps until the timer fires (true) or stop() was called (false). One
    // thread at a time.
    bool waitForFiring();
    // Ends the wait, and every wait after it, until restart().
    void stop();
    void restart();

private:
    // A file descriptor each; -1 when it could not be made.
    std::intptr_t timer_ = -1;
    std::intptr_t stopper_ = -1;
};

}  // namespace nuvtrade

#endif
