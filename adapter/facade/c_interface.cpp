// The C interface: a thin wrapper of NUVTradeAdapterDN. The host's function
// pointers become a CommunicationServer, so every behaviour is the facade's own.
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "nuvtrade/nuvtrade.h"

// The handle C callers hold. The facade is a member, so deleting the handle runs the facade's
// destructor, which calls Dispose().
struct nuvtrade_adapter {
    explicit nuvtrade_adapter(int32_t lastOrderID) : facade(lastOrderID) {}
    NUVTradeInterface::NUVTradeAdapterDN facade;
};

namespace {

// Turns the server's virtual calls into calls of the host's function pointers. A null pointer
// means the host does not want that kind of call, and it is dropped.
class FunctionPointerServer final : public NUVTradeInterface::CommunicationServer {
public:
    explicit FunctionPointerServer(const nuvtrade_host& host) : host_(host) {}

    void SendString(const std::string& message) override {
        // The length leaves out the closing NUL. The text belongs to the caller's string, so a
        // host that needs it after returning must copy it.
        if (host_.send_string != nullptr) host_.send_string(host_.context, message.c_str(), message.size());
    }
    void onUpperEvent(int code, const std::string& text) override {
        if (host_.upper_event != nullptr) host_.upper_event(host_.context, code, text.c_str(), text.size());
    }
    void writeLog(int level, const std::string& line) override {
        if (host_.write_log != nullptr) host_.write_log(host_.context, level, line.c_str(), line.size());
    }

private:
    // A copy, so the caller's struct may go once nuvtrade_init returns. What context points to is
    // not copied and must last as long as calls can arrive.
    const nuvtrade_host host_;
};

// Runs one operation with nothing thrown escaping into the C caller.
template <class Operation>
int32_t guarded(const char* name, Operation&& operation) {
    try {
        return operation();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nuvtrade: %s failed: %s\n", name, e.what());
    } catch (...) {
        std::fprintf(stderr, "nuvtrade: %s failed\n", name);
    }
    // Reached only after an exception; otherwise the operation's own result is returned.
    return NUVTRADE_E_FAILED;
}

// An operation on a handle and one text: both must be there.
template <class Operation>
int32_t withText(nuvtrade_adapter* adapter, const char* text, std::size_t length, const char* name,
                 Operation&& operation) {
    if (adapter == nullptr) return NUVTRADE_E_NULL_HANDLE;
    // A null text is refused even with length 0; an empty text needs a non-null pointer.
    if (text == nullptr) return NUVTRADE_E_NULL_ARGUMENT;
    // The string is built inside the guard, so a failed allocation also ends as NUVTRADE_E_FAILED.
    // It takes exactly length bytes, keeping a NUL within them, which lets the facade see and
    // refuse such a command instead of reading it cut short.
    return guarded(name, [&] { return operation(adapter->facade, std::string(text, length)); });
}

}  // namespace

extern "C" {

// The value is fixed when the library is built, so a host can compare it with the one in its own
// header.
uint32_t nuvtrade_abi_version(void) { return NUVTRADE_ABI_VERSION; }

// Has its own catch blocks because guarded returns a status code, while a failure here must give a
// null handle.
nuvtrade_adapter* nuvtrade_create(int32_t last_order_id) {
    try {
        return new nuvtrade_adapter(last_order_id);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nuvtrade: nuvtrade_create failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "nuvtrade: nuvtrade_create failed\n");
    }
    return nullptr;
}

// A null handle is allowed, since delete ignores it. From inside a host callback the facade passes
// its adapter to another thread to end, so callbacks may still arrive after this returns.
void nuvtrade_destroy(nuvtrade_adapter* adapter) {
    guarded("nuvtrade_destroy", [&] {
        delete adapter;
        return 0;
    });
}

int32_t nuvtrade_init(nuvtrade_adapter* adapter, const nuvtrade_host* host, const char* upper_url,
                      size_t upper_url_length, const char* broker_id, size_t broker_id_length, const char* user_id,
                      size_t user_id_length, const char* password, size_t password_length) {
    if (adapter == nullptr) return NUVTRADE_E_NULL_HANDLE;
    if (host == nullptr || upper_url == nullptr || broker_id == nullptr || user_id == nullptr || password == nullptr)
        return NUVTRADE_E_NULL_ARGUMENT;
    // A result of 0 means that nothing was thrown, not that each value was stored: an ASCII
    // broker_id of 11 bytes exceeds its room of 10, so the facade logs it, skips it and the result
    // is still 0.
    return guarded("nuvtrade_init", [&] {
        adapter->facade.init(std::make_shared<FunctionPointerServer>(*host), std::string(upper_url, upper_url_length),
                             std::string(broker_id, broker_id_length), std::string(user_id, user_id_length),
                             std::string(password, password_length));
        return 0;
    });
}

int32_t nuvtrade_start(nuvtrade_adapter* adapter) {
    if (adapter == nullptr) return NUVTRADE_E_NULL_HANDLE;
    // The facade's start returns nothing, so 0 tells only that it ran without an exception.
    return guarded("nuvtrade_start", [&] {
        adapter->facade.start();
        return 0;
    });
}

int32_t nuvtrade_stop(nuvtrade_adapter* adapter) {
    if (adapter == nullptr) return NUVTRADE_E_NULL_HANDLE;
    return guarded("nuvtrade_stop", [&] {
        adapter->facade.stop();
        return 0;
    });
}

int32_t nuvtrade_place_order(nuvtrade_adapter* adapter, const char* command, size_t length, int32_t* order_id) {
    return withText(adapter, command, length, "nuvtrade_place_order",
                    [&](NUVTradeInterface::NUVTradeAdapterDN& facade, const std::string& text) {
                        // A local takes the number because the caller may pass a null order_id.
                        // The facade sets it to 0 first, so a command refused for a NUL byte or a
                        // stopped adapter writes 0. After an exception *order_id is left as it
                        // was.
                        int32_t sent = 0;
                        const int32_t result = facade.placeOrder(text, sent);
                        if (order_id != nullptr) *order_id = sent;
                        return result;
                    });
}

// The facade also gives 0 for a cancel it refuses itself, such as one holding a NUL byte; the
// failure is reported through refuseCommand, not by this result.
int32_t nuvtrade_cancel_order(nuvtrade_adapter* adapter, const char* command, size_t length) {
    return withText(
        adapter, command, length, "nuvtrade_cancel_order",
        [](NUVTradeInterface::NUVTradeAdapterDN& facade, const std::string& text) { return facade.cancelOrder(text); });
}

int32_t nuvtrade_modify_order(nuvtrade_adapter* adapter, const char* command, size_t length) {
    return withText(
        adapter, command, length, "nuvtrade_modify_order",
        [](NUVTradeInterface::NUVTradeAdapterDN& facade, const std::string& text) { return facade.modifyOrder(text); });
}

// The text must be non-null for every code, and the facade's result is passed on unchanged.
int32_t nuvtrade_req_miscellaneous(nuvtrade_adapter* adapter, int32_t code, const char* text, size_t length) {
    return withText(adapter, text, length, "nuvtrade_req_miscellaneous",
                    [code](NUVTradeInterface::NUVTradeAdapterDN& facade, const std::string& value) {
                        return facade.reqMiscellaneous(code, value);
                    });
}

int32_t nuvtrade_current_order_id(nuvtrade_adapter* adapter, int32_t* order_id) {
    if (adapter == nullptr) return NUVTRADE_E_NULL_HANDLE;
    if (order_id == nullptr) return NUVTRADE_E_NULL_ARGUMENT;
    // The number goes out through the pointer, which keeps it apart from the status codes. If the
    // call throws, *order_id keeps its old value.
    return guarded("nuvtrade_current_order_id", [&] {
        *order_id = adapter->facade.getCurrentOrderID();
        return 0;
    });
}

}  // extern "C"
