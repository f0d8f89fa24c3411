/*
 * Carries log lines, events and messages from native code to the host's server object. Each call
 * reads the current server, does nothing when there is none, turns the GBK text into UTF-8, and
 * calls the host where an exception ends as a line on standard error. The server can be replaced
 * while other threads are calling, so its pointer is atomic.
 */
#include "facade/CallbackWrapper.h"

#include <cstdio>
#include <exception>
#include <string>

#include "facade/text_codec.h"

CallbackWrapper gCallbackObj;

namespace {

// The host could not take a call; standard error is the one place left to
// say so, and the calling thread (often the API's) must go on.
template <class Call>
void callHost(const char* method, Call&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nuvtrade: host %s threw: %s\n", method, e.what());
    } catch (...) {
        std::fprintf(stderr, "nuvtrade: host %s threw a non-standard exception\n", method);
    }
}

// A null pointer becomes empty text, so the host still gets the call.
std::string hostText(const char* s) { return textcodec::nativeToHost(s != nullptr ? s : ""); }

}  // namespace

CallbackWrapper::CallbackWrapper() = default;

CallbackWrapper::~CallbackWrapper() { serverHandle.store(nullptr, std::memory_order_release); }

void CallbackWrapper::init(std::shared_ptr<NUVTradeInterface::CommunicationServer> obj) {
    std::lock_guard<std::mutex> lock(ownersMutex);
    serverHandle.store(obj.get(), std::memory_order_release);
    // Earlier servers stay owned as well: another thread may have read the old pointer and still
    // be calling through it.
    owners.push_back(std::move(obj));
}

void CallbackWrapper::log(int lvl, const char* s) {
    NUVTradeInterface::CommunicationServer* server = target();
    if (server == nullptr) return;
    const std::string text = hostText(s);
    callHost("writeLog", [&] { server->writeLog(lvl, text); });
}

void CallbackWrapper::triggerEvent(int code, const char* s) {
    NUVTradeInterface::CommunicationServer* server = target();
    if (server == nullptr) return;
    const std::string text = hostText(s);
    callHost("onUpperEvent", [&] { server->onUpperEvent(code, text); });
}

// The length is ignored; the text ends at its first NUL.
void CallbackWrapper::sendString(int /*bufLen*/, const char* s) {
    NUVTradeInterface::CommunicationServer* server = target();
    if (server == nullptr) return;
    const std::string text = hostText(s);
    callHost("SendString", [&] { server->SendString(text); });
}
