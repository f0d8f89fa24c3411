// One deadline at a time, kept by a thread of its own, for a wait that the
// trader API does not bound (an authentication the front never answers).
#ifndef NUVTRADE_SESSION_DEADLINE_TIMER_H
#define NUVTRADE_SESSION_DEADLINE_TIMER_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <thread>

#include "base/annotated_mutex.h"

// When the armed deadline passes, action(token) runs on the timer's thread
// with no lock of the timer's held: it may call the host, and the host may
// call back into the adapter, stop() included. The thread is made at the
// first arm(). Not to be destroyed from within its own action.
class DeadlineTimer {
public:
    using Action = std::function<void(int token)>;

    explicit DeadlineTimer(Action action);
    // shutdown(), then the thread is joined.
    ~DeadlineTimer();
    DeadlineTimer(const DeadlineTimer&) = delete;
    DeadlineTimer& operator=(const DeadlineTimer&) = delete;

    // action(token) runs once delay has passed, unless cancelled, re-armed or
    // shut down first. Replaces the deadline armed before, if any. Does
    // nothing after shutdown().
    void arm(int token, std::chrono::milliseconds delay) EXCLUDES(mutex_);
    // Takes back the deadline armed with token; one armed with another token
    // stays.
    void cancel(int token) EXCLUDES(mutex_);
    // No action starts once it has begun. It returns when the thread has
    // ended (an action in progress has returned), except when called from
    // within the action, where it returns at once and the thread ends after
    // the action (the destructor joins it).
    void shutdown() EXCLUDES(joinMutex_, mutex_);

private:
    using Clock = std::chrono::steady_clock;

    void run() EXCLUDES(mutex_);
    // Waits for the next deadline to pass; false once shut down.
    bool waitForDue(int& token) EXCLUDES(mutex_);

    const Action action_;
    // Taken only by shutdown(), before mutex_, so that a second caller
    // returns only once the first has joined the thread.
    Mutex joinMutex_ ACQUIRED_BEFORE(mutex_);
    // A leaf of the adapter's lock order, never held across the action.
    Mutex mutex_;
    std::condition_variable_any wake_;
    bool closed_ GUARDED_BY(mutex_) = false;
    bool armed_ GUARDED_BY(mutex_) = false;
    int token_ GUARDED_BY(mutex_) = 0;
    Clock::time_point deadline_ GUARDED_BY(mutex_);
    std::thread thread_ GUARDED_BY(mutex_);
    std::thread::id threadId_ GUARDED_BY(mutex_);
};

#endif
