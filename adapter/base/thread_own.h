// A thread's own object, made on its first use on that thread, on the heap,
// and freed when the thread ends. What stays in thread-local storage is one
// pointer: the library's thread-locals are built in the initial-exec model
// (reached from the thread register, without a call to __tls_get_addr on the
// report path), and those must fit the small static block that the loader
// keeps for libraries opened with dlopen, as a .NET host opens this one.
#ifndef NUVTRADE_BASE_THREAD_OWN_H
#define NUVTRADE_BASE_THREAD_OWN_H

#include <memory>

#if defined(_WIN32)
// On Windows a DLL's thread-locals are not reached through the loader, so
// the object itself is the thread-local; and a thread-local unique_ptr in the
// MinGW-w64 DLLs kept the process from ending (under Wine: every program
// that loaded the adapter DLL hung at exit after its last line).
template <class T>
T& threadOwn() {
    thread_local T own;
    return own;
}
#else
template <class T>
T& threadOwn() {
    thread_local std::unique_ptr<T> own;
    if (!own) own = std::make_unique<T>();
    return *own;
}
#endif

#endif
