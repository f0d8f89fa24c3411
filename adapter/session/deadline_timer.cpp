#include "session/deadline_timer.h"

#include <utility>

DeadlineTimer::DeadlineTimer(Action action) : action_(std::move(action)) {}

DeadlineTimer::~DeadlineTimer() { shutdown(); }

void DeadlineTimer::arm(int token, std::chrono::milliseconds delay) {
    MutexLock lock(mutex_);
    if (closed_) return;
    armed_ = true;
    token_ = token;
    deadline_ = Clock::now() + delay;
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
        threadId_ = thread_.get_id();
    }
    wake_.notify_all();
}

void DeadlineTimer::cancel(int token) {
    MutexLock lock(mutex_);
    if (armed_ && token_ == token) armed_ = false;
    wake_.notify_all();
}

void DeadlineTimer::shutdown() {
    MutexLock joining(joinMutex_);
    std::thread ending;
    {
        MutexLock lock(mutex_);
        closed_ = true;
        armed_ = false;
        wake_.notify_all();
        // From within the action: joining would wait on ourselves.
        if (std::this_thread::get_id() == threadId_) return;
        ending = std::move(thread_);
    }
    if (ending.joinable()) ending.join();
}

void DeadlineTimer::run() {
    int token = 0;
    while (waitForDue(token)) action_(token);
}

bool DeadlineTimer::waitForDue(int& token) {
    MutexLock lock(mutex_);
    for (;;) {
        if (closed_) return false;
        if (!armed_) {
            wake_.wait(mutex_);
        } else if (Clock::now() < deadline_) {
            // A copy: wait_until reads the time again after it has let go of
            // mutex_, when arm() may be writing deadline_ (TSan saw that).
            const Clock::time_point due = deadline_;
            wake_.wait_until(mutex_, due);
        } else {
            armed_ = false;
            token = token_;
            return true;
        }
    }
}
