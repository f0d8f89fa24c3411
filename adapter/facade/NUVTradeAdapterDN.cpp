#include "nuvtrade/NUVTradeAdapterDN.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "base/CallbackWrapper.h"
#include "base/refusal_line.h"
#include "base/request_results.h"
#include "base/text_codec.h"
#include "orders/command_checks.h"
#include "session/NUVTradeAdapter.h"
#include "session/misc_requests.h"
#include "session/order_entry.h"

namespace NUVTradeInterface {

struct AdapterLifetime {
    // Calls in progress through the facade, with kDisposed set once Dispose
    // has begun: a call counted after that never reads impl.
    static constexpr uint64_t kDisposed = uint64_t{1} << 63;
    std::atomic<uint64_t> state{0};
    // Reset only once no counted call can read it.
    std::unique_ptr<NUVTradeAdapter> impl;
};

namespace {

bool hasNulByte(const std::string& text) { return text.find('\0') != std::string::npos; }

// Converts one init value as the host runtime does ('?' for what has no GBK
// form, with a log line) and checks it fits its room. A value that does not
// fit, or holds a NUL that would cut it, gives nothing: that value alone is
// not stored. The value itself is never logged: it may be the password.
std::optional<std::string> initValue(const char* name, const std::string& value, std::size_t room) {
    if (hasNulByte(value)) {
        logRefusal("init", "%s holds a NUL byte", name);
        return std::nullopt;
    }
    bool substituted = false;
    std::string native = textcodec::hostToNativeLossy(value, &substituted);
    if (native.size() > room) {
        logRefusal("init", "%s is longer than %zu bytes", name, room);
        return std::nullopt;
    }
    if (substituted) {
        char line[128];
        std::snprintf(line, sizeof line, "init: %s has characters with no GBK form; stored with '?' for them", name);
        gCallbackObj.log(NUVTRADE_LOG_LEVEL, line);
    }
    return native;
}

// A host command as native text, converted as the host runtime does. Pure
// ASCII reads the same in GBK, so the host's own bytes are used as they stand
// and no copy is made; other text is converted into a string of its own, with
// '?' for each character that has no GBK form. A command holding a NUL is
// refused: the native side would read it cut short.
class NativeCommand {
public:
    explicit NativeCommand(const std::string& host) : holdsNul_(hasNulByte(host)) {
        if (textcodec::isAscii(host)) {
            text_ = host.c_str();
            return;
        }
        converted_ = textcodec::hostToNativeLossy(host, &substituted_);
        text_ = converted_.c_str();
    }
    bool holdsNul() const { return holdsNul_; }
    // Logs, once for the call, that '?' stands for characters of the command.
    void logSubstitution(const char* operation) const {
        if (!substituted_) return;
        char line[128];
        std::snprintf(line, sizeof line, "%s: the command has characters with no GBK form; sent with '?' for them",
                      operation);
        gCallbackObj.log(NUVTRADE_LOG_LEVEL, line);
    }
    // NUL-terminated; valid while this object and the host's string live.
    const char* c_str() const { return text_; }

private:
    std::string converted_;
    const char* text_ = nullptr;
    bool holdsNul_ = false;
    bool substituted_ = false;
};

// The path every order command takes: host text to native text, then the
// adapter's state; a command refused on the way gets its failure message and
// the refusal result (kRefusedByAdapter for a new order, 0 for cancel and
// modify).
template <class Forward>
int32_t orderCommand(NUVTradeAdapter* impl, CommandKind kind, const std::string& orderCmd, int32_t refused,
                     Forward forward) {
    RefusalLine problem;
    const NativeCommand native(orderCmd);
    if (native.holdsNul()) {
        formatRefusal(problem, operationName(kind), "the command holds a NUL byte");
        refuseCommand(kind, native.c_str(), problem.text);
        return refused;
    }
    // A request that meets stop() half-way is refused further in, where the
    // API object is reached; this only spares the rest of the work.
    if (impl == nullptr || impl->stopping()) {
        formatRefusal(problem, operationName(kind), "the adapter is %s", impl ? "stopped" : "disposed");
        refuseCommand(kind, native.c_str(), problem.text);
        return refused;
    }
    native.logSubstitution(operationName(kind));
    return forward(*impl, native.c_str());
}

// Counts a host call through the facade for as long as it runs, and gives it
// the native adapter, or nullptr once Dispose has begun. The lifetime block
// outlives every counted call (endAdapter below). A call that comes after
// Dispose began reads nothing Dispose frees (its refusal goes through the
// process's bridge), so it is not counted while it runs: host threads that
// keep calling, or a host slow to take the refusals, cannot hold Dispose.
class FacadeCall {
public:
    explicit FacadeCall(AdapterLifetime& life) : life_(life) {
        const uint64_t before = life_.state.fetch_add(1, std::memory_order_acquire);
        if (before & AdapterLifetime::kDisposed) {
            life_.state.fetch_sub(1, std::memory_order_release);
            impl_ = nullptr;
        } else {
            impl_ = life_.impl.get();
        }
    }
    ~FacadeCall() {
        if (impl_ != nullptr) life_.state.fetch_sub(1, std::memory_order_release);
    }
    FacadeCall(const FacadeCall&) = delete;
    FacadeCall& operator=(const FacadeCall&) = delete;

    NUVTradeAdapter* impl() const { return impl_; }

private:
    AdapterLifetime& life_;
    NUVTradeAdapter* impl_;
};

// Ends the API thread (a callback in progress returns first), then waits for
// the host calls still inside the adapter, then destroys it. Only calls
// counted before Dispose began read the adapter, so none reads it after this.
void endAdapter(std::shared_ptr<AdapterLifetime> life) {
    life->impl->releaseApi();
    while ((life->state.load(std::memory_order_acquire) & ~AdapterLifetime::kDisposed) != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    life->impl.reset();
}

}  // namespace

NUVTradeAdapterDN::NUVTradeAdapterDN(int32_t lastOrderID) : m_life(std::make_shared<AdapterLifetime>()) {
    m_life->impl = std::make_unique<NUVTradeAdapter>(lastOrderID);
}

NUVTradeAdapterDN::~NUVTradeAdapterDN() { Dispose(); }

void NUVTradeAdapterDN::init(std::shared_ptr<CommunicationServer> server, const std::string& upperURL,
                             const std::string& brokerID, const std::string& userID, const std::string& psw) {
    const FacadeCall call(*m_life);
    NUVTradeAdapter* const impl = call.impl();
    // The bridge is the process's: a disposed adapter's init must not take
    // the callbacks of another adapter.
    if (!impl) return logRefusal("init", "the adapter is disposed");
    gCallbackObj.init(server);
    commuServer = std::move(server);
    if (!impl->stopping() && NUVTradeAdapter::liveInProcess() > 1) {
        gCallbackObj.log(NUVTRADE_LOG_LEVEL,
                         "init: another adapter is live in this process; every callback of both now reaches this "
                         "server, and the stop of either releases the code maps both use (one adapter per process)");
    }
    // Each value on its own: one that does not fit is not stored (its earlier
    // value stays), and the others are, so the front address still reaches
    // start() and a wrong login shows at the front.
    std::optional<std::string> broker = initValue("brokerID", brokerID, 10);
    std::optional<std::string> user = initValue("userID", userID, 12);
    std::optional<std::string> password = initValue("psw", psw, 40);
    std::optional<std::string> url = initValue("upperURL", upperURL, sizeof gUpperURL - 1);
    impl->getHandler().setLogin(broker ? broker->c_str() : nullptr, user ? user->c_str() : nullptr,
                                password ? password->c_str() : nullptr);
    if (url) std::memcpy(gUpperURL, url->c_str(), url->size() + 1);
}

void NUVTradeAdapterDN::start() {
    const FacadeCall call(*m_life);
    if (!call.impl()) return logRefusal("start", "the adapter is disposed");
    call.impl()->start();
}

void NUVTradeAdapterDN::stop() {
    const FacadeCall call(*m_life);
    if (!call.impl()) return logRefusal("stop", "the adapter is disposed");
    call.impl()->stop();
}

int32_t NUVTradeAdapterDN::placeOrder(const std::string& orderCmd, int32_t& orderID) {
    orderID = 0;
    const FacadeCall call(*m_life);
    return orderCommand(call.impl(), CommandKind::Insert, orderCmd, kRefusedByAdapter,
                        [&](NUVTradeAdapter& impl, const char* cmd) { return enterOrder(impl, cmd, orderID); });
}

int32_t NUVTradeAdapterDN::cancelOrder(const std::string& orderCmd) {
    const FacadeCall call(*m_life);
    return orderCommand(call.impl(), CommandKind::Cancel, orderCmd, 0, enterCancel);
}

int32_t NUVTradeAdapterDN::modifyOrder(const std::string& orderCmd) {
    const FacadeCall call(*m_life);
    return orderCommand(call.impl(), CommandKind::Modify, orderCmd, 0, enterModify);
}

int32_t NUVTradeAdapterDN::reqMiscellaneous(int32_t cmdCode, const std::string& orderCmd) {
    const FacadeCall call(*m_life);
    NUVTradeAdapter* const impl = call.impl();
    const NativeCommand native(orderCmd);
    if (native.holdsNul() && isMiscellaneousRequest(cmdCode)) {
        logRefusal("reqMiscellaneous", "the command holds a NUL byte");
        return kRefusedByAdapter;
    }
    if (!impl || impl->stopping()) {
        logRefusal("reqMiscellaneous", "the adapter is %s", impl ? "stopped" : "disposed");
        return kRefusedByAdapter;
    }
    if (isMiscellaneousRequest(cmdCode)) native.logSubstitution("reqMiscellaneous");
    return enterMiscellaneous(*impl, cmdCode, native.c_str());
}

int32_t NUVTradeAdapterDN::getCurrentOrderID() {
    const FacadeCall call(*m_life);
    return call.impl() ? call.impl()->getCurOrderRef() : 0;
}

void NUVTradeAdapterDN::Dispose() {
    const uint64_t before = m_life->state.fetch_or(AdapterLifetime::kDisposed, std::memory_order_acq_rel);
    if (before & AdapterLifetime::kDisposed) return;
    if (CallbackWrapper::insideHostCall()) {
        // Called from a host method: the adapter code that called the host (a
        // front callback on the API thread, or a refused request's report) is
        // still on this thread's stack, and waiting here for it would wait on
        // ourselves. The adapter ends on a thread of its own once it returns.
        std::thread(endAdapter, m_life).detach();
        return;
    }
    endAdapter(m_life);
}

}  // namespace NUVTradeInterface
