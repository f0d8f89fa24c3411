// A thread's own object, made on its first use on that thread, on the heap,
// and freed when the thread ends. What stays in thread-local storage is one
// pointer: the library's thread-locals are built in the initial-exec model
// (reached from the thread register, without a call to __tls_get_addr on the
// report path), and those must fit the small static block that the loader
// keeps for libraries opened with dlopen, as a .NET host opens this one.
#ifndef NUVTRADE_BASE_THREAD_OWN_H
#define NUVTRADE_BASE_THREAD_OWN_H

#include <memory>

template <class T>
T& threadOwn() {
    thread_local std::unique_ptr<T> own;
    if (!own) own = std::make_unique<T>();
    return *own;
}

#endif
