#include "base/CallbackWrapper.h"

#include <cstdio>
#include <exception>
#include <string>

#include "base/text_codec.h"
#include "base/thread_own.h"

CallbackWrapper gCallbackObj;

namespace {

// The calling thread's side of the bridge, reached once per host call. It is
// the thread's own object (threadOwn), not a thread-local with a destructor:
// the latter is not safe to end with a thread in the MinGW-w64 DLLs.
struct ThreadBridge {
    // Host calls in progress on this thread (a host method may reach the
    // bridge again).
    int hostCallDepth = 0;
    // Texts for the host are converted into this buffer, reused from call to
    // call, so a steady stream of reports allocates nothing. A host method
    // that reaches the bridge again on the same thread (a nested call) gets a
    // string of its own, so the outer call's text stays as it was.
    std::string buffer;
    bool bufferInUse = false;
};

// The host could not take a call; standard error is the one place left to
// say so, and the calling thread (often the API's) must go on.
template <class Call>
void callHost(ThreadBridge& thread, const char* method, Call&& call) {
    struct Depth {
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
        int& depth;
    } depth(thread.hostCallDepth);
    try {
        call();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nuvtrade: host %s threw: %s\n", method, e.what());
    } catch (...) {
        std::fprintf(stderr, "nuvtrade: host %s threw a non-standard exception\n", method);
    }
}

template <class Call>
void deliver(const char* method, const char* s, Call&& call) {
    ThreadBridge& thread = threadOwn<ThreadBridge>();
    const std::string_view native = s != nullptr ? s : "";
    if (thread.bufferInUse) {
        const std::string text = textcodec::nativeToHost(native);
        return callHost(thread, method, [&] { call(text); });
    }
    struct Claim {
        explicit Claim(bool& b) : inUse(b) { inUse = true; }
        ~Claim() { inUse = false; }
        bool& inUse;
    } claim(thread.bufferInUse);
    textcodec::nativeToHost(native, thread.buffer);
    callHost(thread, method, [&] { call(thread.buffer); });
}

}  // namespace

bool CallbackWrapper::insideHostCall() { return threadOwn<ThreadBridge>().hostCallDepth > 0; }

CallbackWrapper::CallbackWrapper() = default;

CallbackWrapper::~CallbackWrapper() { serverHandle.store(nullptr, std::memory_order_release); }

void CallbackWrapper::init(std::shared_ptr<NUVTradeInterface::CommunicationServer> obj) {
    MutexLock lock(ownersMutex);
    serverHandle.store(obj.get(), std::memory_order_release);
    owners.push_back(std::move(obj));
}

void CallbackWrapper::log(int lvl, const char* s) {
    NUVTradeInterface::CommunicationServer* server = target();
    if (server == nullptr) return;
    deliver("writeLog", s, [&](const std::string& text) { server->writeLog(lvl, text); });
}

void CallbackWrapper::triggerEvent(int code, const char* s) {
    NUVTradeInterface::CommunicationServer* server = target();
    if (server == nullptr) return;
    deliver("onUpperEvent", s, [&](const std::string& text) { server->onUpperEvent(code, text); });
}

void CallbackWrapper::sendString(int /*bufLen*/, const char* s) {
    NUVTradeInterface::CommunicationServer* server = target();
    if (server == nullptr) return;
    deliver("SendString", s, [&](const std::string& text) { server->SendString(text); });
}
