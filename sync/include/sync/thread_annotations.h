// Clang's thread-safety attributes, so that a clang build with -Wthread-safety
// checks which lock guards which field and that a function holds what it
// needs. Other compilers see nothing.
#ifndef NUVTRADE_SYNC_THREAD_ANNOTATIONS_H
#define NUVTRADE_SYNC_THREAD_ANNOTATIONS_H

#if defined(__clang__)
// One parameter is enough for attributes with several arguments, since their commas sit inside the
// attribute's own parentheses.
#define NUVTRADE_THREAD_ANNOTATION(x) __attribute__((x))
#else
// Expands to nothing, so the mutex expressions given to these macros are not even parsed by other
// compilers.
#define NUVTRADE_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) NUVTRADE_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY NUVTRADE_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) NUVTRADE_THREAD_ANNOTATION(guarded_by(x))
// Guards what the pointer points to; the pointer itself needs GUARDED_BY.
#define PT_GUARDED_BY(x) NUVTRADE_THREAD_ANNOTATION(pt_guarded_by(x))
#define ACQUIRED_BEFORE(...) NUVTRADE_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))
#define ACQUIRED_AFTER(...) NUVTRADE_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define REQUIRES(...) NUVTRADE_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define REQUIRES_SHARED(...) NUVTRADE_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
#define ACQUIRE(...) NUVTRADE_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define ACQUIRE_SHARED(...) NUVTRADE_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
#define RELEASE(...) NUVTRADE_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define RELEASE_SHARED(...) NUVTRADE_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
// The first argument is the return value that means the lock was taken, as in TRY_ACQUIRE(true).
#define TRY_ACQUIRE(...) NUVTRADE_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define RELEASE_GENERIC(...) NUVTRADE_THREAD_ANNOTATION(release_generic_capability(__VA_ARGS__))
// The caller must not hold the lock, which catches a self-deadlock on a non-recursive mutex.
#define EXCLUDES(...) NUVTRADE_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define RETURN_CAPABILITY(x) NUVTRADE_THREAD_ANNOTATION(lock_returned(x))
// Turns off the checks inside the function's body only; its other attributes still bind callers.
#define NO_THREAD_SAFETY_ANALYSIS NUVTRADE_THREAD_ANNOTATION(no_thread_safety_analysis)

#endif
