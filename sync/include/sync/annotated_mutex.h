// The standard mutexes with the thread-safety attributes the standard library
// leaves out, and the scoped guards that take them.
#ifndef NUVTRADE_SYNC_ANNOTATED_MUTEX_H
#define NUVTRADE_SYNC_ANNOTATED_MUTEX_H

#include <condition_variable>
#include <mutex>
#include <shared_mutex>

#include "sync/thread_annotations.h"

class CAPABILITY("mutex") Mutex {
public:
    void lock() ACQUIRE() { m_.lock(); }
    bool try_lock() TRY_ACQUIRE(true) { return m_.try_lock(); }
    void unlock() RELEASE() { m_.unlock(); }

private:
    friend class UniqueLock;
    std::mutex m_;
};

class CAPABILITY("mutex") SharedMutex {
public:
    void lock() ACQUIRE() { m_.lock(); }
    void unlock() RELEASE() { m_.unlock(); }
    void lock_shared() ACQUIRE_SHARED() { m_.lock_shared(); }
    void unlock_shared() RELEASE_SHARED() { m_.unlock_shared(); }

private:
    std::shared_mutex m_;
};

// Holds m alone from construction to destruction.
class SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& m) ACQUIRE(m) : m_(m) { m_.lock(); }
    ~MutexLock() RELEASE() { m_.unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& m_;
};

// Holds m from construction to destruction, except between unlock() and
// lock(); the one to wait with on a std::condition_variable, which sees the
// lock held before and after the wait, as the caller does.
class SCOPED_CAPABILITY UniqueLock {
public:
    explicit UniqueLock(Mutex& m) ACQUIRE(m) : lock_(m.m_) {}
    // Starts without the lock.
    UniqueLock(Mutex& m, std::defer_lock_t) EXCLUDES(m) : lock_(m.m_, std::defer_lock) {}
    ~UniqueLock() RELEASE() {}
    UniqueLock(const UniqueLock&) = delete;
    UniqueLock& operator=(const UniqueLock&) = delete;

    void lock() ACQUIRE() { lock_.lock(); }
    bool try_lock() TRY_ACQUIRE(true) { return lock_.try_lock(); }
    void unlock() RELEASE() { lock_.unlock(); }
    template <class Ready>
    void wait(std::condition_variable& cv, Ready ready) {
        cv.wait(lock_, ready);
    }
    template <class Rep, class Period, class Ready>
    bool waitFor(std::condition_variable& cv, const std::chrono::duration<Rep, Period>& timeout, Ready ready) {
        return cv.wait_for(lock_, timeout, ready);
    }
    // Takes the lock only when `condition` holds, and lets go of it if held:
    // a lock held on a condition the analysis cannot follow, so it sees
    // neither (the caller's fields under this lock stay unchecked there).
    void lockWhen(bool condition) NO_THREAD_SAFETY_ANALYSIS {
        if (condition) lock_.lock();
    }
    void unlockIfHeld() NO_THREAD_SAFETY_ANALYSIS {
        if (lock_.owns_lock()) lock_.unlock();
    }

private:
    std::unique_lock<std::mutex> lock_;
};

// Holds m alone from construction to destruction.
class SCOPED_CAPABILITY WriterLock {
public:
    explicit WriterLock(SharedMutex& m) ACQUIRE(m) : m_(m) { m_.lock(); }
    ~WriterLock() RELEASE() { m_.unlock(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    SharedMutex& m_;
};

// Shares m with other readers from construction to destruction.
class SCOPED_CAPABILITY ReaderLock {
public:
    explicit ReaderLock(SharedMutex& m) ACQUIRE_SHARED(m) : m_(m) { m_.lock_shared(); }
    ~ReaderLock() RELEASE() { m_.unlock_shared(); }
    ReaderLock(const ReaderLock&) = delete;
    ReaderLock& operator=(const ReaderLock&) = delete;

private:
    SharedMutex& m_;
};

#endif
