#include "nuvtrade/NUVTradeAdapterDN.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/request_results.h"
#include "facade/CallbackWrapper.h"
#include "facade/text_codec.h"
#include "orders/order_entry.h"
#include "session/NUVTradeAdapter.h"
#include "session/misc_requests.h"

namespace NUVTradeInterface {

namespace {

void logLine(const char* format, const char* a, const char* b = "") {
    char line[256];
    std::snprintf(line, sizeof line, format, a, b);
    gCallbackObj.log(2, line);
}

bool hasNulByte(const std::string& text) { return text.find('\0') != std::string::npos; }

// Converts one init value as the host runtime does ('?' for what has no GBK
// form, with a log line) and checks it fits its room. A value that does not
// fit, or holds a NUL that would cut it, gives nothing: that value alone is
// not stored. The value itself is never logged: it may be the password.
std::optional<std::string> initValue(const char* name, const std::string& value, std::size_t room) {
    char line[160];
    if (hasNulByte(value)) {
        std::snprintf(line, sizeof line, "init: %s holds a NUL byte; %s not stored", name, name);
        gCallbackObj.log(2, line);
        return std::nullopt;
    }
    bool substituted = false;
    std::string native = textcodec::hostToNativeLossy(value, &substituted);
    if (native.size() > room) {
        std::snprintf(line, sizeof line, "init: %s is longer than %zu bytes; %s not stored", name, room, name);
        gCallbackObj.log(2, line);
        return std::nullopt;
    }
    if (substituted) {
        std::snprintf(line, sizeof line, "init: %s has characters with no GBK form; stored with '?' for them", name);
        gCallbackObj.log(2, line);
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
        if (substituted_) logLine("%s: the command has characters with no GBK form; sent with '?' for them", operation);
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
// the refusal result (-4 for a new order, 0 for cancel and modify).
template <class Forward>
int32_t orderCommand(NUVTradeAdapter* impl, CommandKind kind, const char* operation, const std::string& orderCmd,
                     int32_t refused, Forward forward) {
    char problem[128];
    const NativeCommand native(orderCmd);
    if (native.holdsNul()) {
        std::snprintf(problem, sizeof problem, "%s: the command holds a NUL byte; not sent", operation);
        refuseCommand(kind, native.c_str(), problem);
        return refused;
    }
    // A request that meets stop() half-way is refused further in, where the
    // API object is reached; this only spares the rest of the work.
    if (impl == nullptr || impl->stopping()) {
        std::snprintf(problem, sizeof problem, "%s: the adapter is %s; not sent", operation,
                      impl ? "stopped" : "disposed");
        refuseCommand(kind, native.c_str(), problem);
        return refused;
    }
    native.logSubstitution(operation);
    return forward(*impl, native.c_str());
}

}  // namespace

NUVTradeAdapterDN::NUVTradeAdapterDN(int32_t lastOrderID) : m_impl(std::make_unique<NUVTradeAdapter>(lastOrderID)) {}

NUVTradeAdapterDN::~NUVTradeAdapterDN() = default;

void NUVTradeAdapterDN::init(std::shared_ptr<CommunicationServer> server, const std::string& upperURL,
                             const std::string& brokerID, const std::string& userID, const std::string& psw) {
    gCallbackObj.init(server);
    commuServer = std::move(server);
    if (!m_impl) return;
    // Each value on its own: one that does not fit is not stored (its earlier
    // value stays), and the others are, so the front address still reaches
    // start() and a wrong login shows at the front.
    std::optional<std::string> broker = initValue("brokerID", brokerID, 10);
    std::optional<std::string> user = initValue("userID", userID, 12);
    std::optional<std::string> password = initValue("psw", psw, 40);
    std::optional<std::string> url = initValue("upperURL", upperURL, sizeof gUpperURL - 1);
    m_impl->getHandler().setLogin(broker ? broker->c_str() : nullptr, user ? user->c_str() : nullptr,
                                  password ? password->c_str() : nullptr);
    if (url) std::memcpy(gUpperURL, url->c_str(), url->size() + 1);
}

void NUVTradeAdapterDN::start() {
    if (!m_impl) return gCallbackObj.log(2, "start: the adapter is disposed");
    m_impl->start();
}

void NUVTradeAdapterDN::stop() {
    if (!m_impl) return gCallbackObj.log(2, "stop: the adapter is disposed");
    m_impl->stop();
}

int32_t NUVTradeAdapterDN::placeOrder(const std::string& orderCmd, int32_t& orderID) {
    orderID = 0;
    return orderCommand(m_impl.get(), CommandKind::Insert, "placeOrder", orderCmd, kRefusedByAdapter,
                        [&](NUVTradeAdapter& impl, const char* cmd) { return ::placeOrder(impl, cmd, orderID); });
}

int32_t NUVTradeAdapterDN::cancelOrder(const std::string& orderCmd) {
    return orderCommand(m_impl.get(), CommandKind::Cancel, "cancelOrder", orderCmd, 0, ::cancelOrder);
}

int32_t NUVTradeAdapterDN::modifyOrder(const std::string& orderCmd) {
    return orderCommand(m_impl.get(), CommandKind::Modify, "modifyOrder", orderCmd, 0, ::modifyOrder);
}

int32_t NUVTradeAdapterDN::reqMiscellaneous(int32_t cmdCode, const std::string& orderCmd) {
    const NativeCommand native(orderCmd);
    if (native.holdsNul() && isMiscellaneousRequest(cmdCode)) {
        gCallbackObj.log(2, "reqMiscellaneous: the command holds a NUL byte; nothing sent");
        return kRefusedByAdapter;
    }
    if (!m_impl) {
        gCallbackObj.log(2, "reqMiscellaneous: the adapter is disposed");
        return kRefusedByAdapter;
    }
    if (m_impl->stopping()) {
        gCallbackObj.log(2, "reqMiscellaneous: the adapter is stopped; nothing sent");
        return kRefusedByAdapter;
    }
    if (isMiscellaneousRequest(cmdCode)) native.logSubstitution("reqMiscellaneous");
    return ::reqMiscellaneous(*m_impl, cmdCode, native.c_str());
}

int32_t NUVTradeAdapterDN::getCurrentOrderID() { return m_impl ? m_impl->getCurOrderRef() : 0; }

void NUVTradeAdapterDN::Dispose() {
    // The API thread ends first: a callback in progress may still read m_impl.
    if (m_impl) m_impl->releaseApi();
    m_impl.reset();
}

}  // namespace NUVTradeInterface
