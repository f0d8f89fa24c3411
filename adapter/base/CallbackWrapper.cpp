#include "base/CallbackWrapper.h"

#include <cstdio>
#include <exception>
#include <string>

#include "base/text_codec.h"

CallbackWrapper gCallbackObj;

namespace {

// The host could not take a call; standard error is the one place left to
// say so, and the calling thread (often the API's) must go on.
// Host calls in progress on this thread (a host method may reach the bridge
// again).
thread_local int hostCallDepth = 0;

template <class Call>
void callHost(const char* method, Call&& call) {
    struct Depth {
        Depth() { ++hostCallDepth; }
        ~Depth() { --hostCallDepth; }
    } depth;
    try {
        call();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nuvtrade: host %s threw: %s\n", method, e.what());
    } catch (...) {
        std::fprintf(stderr, "nuvtrade: host %s threw a non-standard exception\n", method);
    }
}

// Texts for the host are converted into a buffer of the calling thread's,
// reused from call to call, so a steady stream of reports allocates nothing.
// A host method that reaches the bridge again on the same thread (a nested
// call) gets a string of its own, so the outer call's text stays as it was.
struct ThreadText {
    std::string buffer;
    bool inUse = false;
};
thread_local ThreadText threadText;

template <class Call>
void deliver(const char* method, const char* s, Call&& call) {
    const std::string_view native = s != nullptr ? s : "";
    if (threadText.inUse) {
        const std::string text = textcodec::nativeToHost(native);
        return callHost(method, [&] { call(text); });
    }
    struct Claim {
        Claim() { threadText.inUse = true; }
        ~Claim() { threadText.inUse = false; }
    } claim;
    textcodec::nativeToHost(native, threadText.buffer);
    callHost(method, [&] { call(threadText.buffer); });
}

}  // namespace

bool CallbackWrapper::insideHostCall() { return hostCallDepth > 0; }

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
