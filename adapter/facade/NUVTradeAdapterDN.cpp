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

// Converts one init value and checks it fits its room; logs and gives nothing
// otherwise. The value itself is never logged: it may be the password.
std::optional<std::string> initValue(const char* name, const std::string& value, std::size_t room) {
    std::optional<std::string> native = textcodec::hostToNative(value);
    if (!native) {
        logLine("init: %s %s; login data not stored", name, textcodec::hostTextProblem(value));
        return std::nullopt;
    }
    if (native->size() > room) {
        char line[256];
        std::snprintf(line, sizeof line, "init: %s is longer than %zu bytes; login data not stored", name, room);
        gCallbackObj.log(2, line);
        return std::nullopt;
    }
    return native;
}

// A host command as native text. Pure ASCII reads the same in GBK, so the
// host's own bytes are used as they stand and no copy is made; other text is
// converted into a string of its own. Empty when the text has no native form.
class NativeCommand {
public:
    explicit NativeCommand(const std::string& host) {
        if (textcodec::isAscii(host)) {
            text_ = host.c_str();
            return;
        }
        converted_ = textcodec::hostToNative(host);
        if (converted_) text_ = converted_->c_str();
    }
    explicit operator bool() const { return text_ != nullptr; }
    // NUL-terminated; valid while this object and the host's string live.
    const char* c_str() const { return text_; }

private:
    std::optional<std::string> converted_;
    const char* text_ = nullptr;
};

// The path every order command takes: host text to native text, then the
// adapter's state; a command refused on the way gets its failure message and
// the refusal result (-4 for a new order, 0 for cancel and modify).
template <class Forward>
int32_t orderCommand(NUVTradeAdapter* impl, CommandKind kind, const char* operation, const std::string& orderCmd,
                     int32_t refused, Forward forward) {
    char problem[128];
    const NativeCommand native(orderCmd);
    if (!native) {
        logLine("%s: the command %s", operation, textcodec::hostTextProblem(orderCmd));
        std::snprintf(problem, sizeof problem, "%s: command text refused", operation);
        refuseCommand(kind, textcodec::hostToNativeLossy(orderCmd).c_str(), problem);
        return refused;
    }
    std::shared_lock<std::shared_mutex> request;
    if (impl != nullptr) request = impl->enterRequest();
    if (!request) {
        std::snprintf(problem, sizeof problem, "%s: the adapter is %s", operation, impl ? "stopped" : "disposed");
        refuseCommand(kind, native.c_str(), problem);
        return refused;
    }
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
    // All four are checked before any is stored, so a refused init changes nothing.
    std::optional<std::string> broker = initValue("brokerID", brokerID, 10);
    std::optional<std::string> user = initValue("userID", userID, 12);
    std::optional<std::string> password = initValue("psw", psw, 40);
    std::optional<std::string> url = initValue("upperURL", upperURL, sizeof gUpperURL - 1);
    if (!broker || !user || !password || !url) return;
    m_impl->getHandler().setLogin(broker->c_str(), user->c_str(), password->c_str());
    std::memcpy(gUpperURL, url->c_str(), url->size() + 1);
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
    if (!native) {
        logLine("reqMiscellaneous: the command %s", textcodec::hostTextProblem(orderCmd));
        return kRefusedByAdapter;
    }
    if (!m_impl) {
        gCallbackObj.log(2, "reqMiscellaneous: the adapter is disposed");
        return kRefusedByAdapter;
    }
    auto request = m_impl->enterRequest();
    if (!request) {
        gCallbackObj.log(2, "reqMiscellaneous: the adapter is stopped");
        return kRefusedByAdapter;
    }
    return ::reqMiscellaneous(*m_impl, cmdCode, native.c_str());
}

int32_t NUVTradeAdapterDN::getCurrentOrderID() { return m_impl ? m_impl->getCurOrderRef() : 0; }

void NUVTradeAdapterDN::Dispose() { m_impl.reset(); }

}  // namespace NUVTradeInterface
