#include "nuvtrade/NUVTradeAdapterDN.h"

#include <cstdarg>
#include <cstring>
#include <optional>
#include <string>

#include "base/CallbackWrapper.h"
#include "base/refusal_line.h"
#include "base/request_results.h"
#include "base/text_codec.h"
#include "orders/command_checks.h"
#include "session/NUVTradeAdapter.h"
#include "session/misc_requests.h"
#include "session/order_entry.h"

namespace NUVTradeInterface {

namespace {

// Logs operation's refusal line. problem names what was refused, never a
// value the host gave: that may be a password.
__attribute__((format(printf, 2, 3))) void logRefusal(const char* operation, const char* problemFormat, ...) {
    RefusalLine line;
    va_list args;
    va_start(args, problemFormat);
    vformatRefusal(line, operation, problemFormat, args);
    va_end(args);
    gCallbackObj.log(2, line.text);
}

// Converts one init value and checks it fits its room; logs and gives nothing
// otherwise. The value itself is never logged: it may be the password.
std::optional<std::string> initValue(const char* name, const std::string& value, std::size_t room) {
    std::optional<std::string> native = textcodec::hostToNative(value);
    if (!native) {
        logRefusal("init", "%s %s", name, textcodec::hostTextProblem(value));
        return std::nullopt;
    }
    if (native->size() > room) {
        logRefusal("init", "%s is longer than %zu bytes", name, room);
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
    RefusalLine problem;
    const NativeCommand native(orderCmd);
    if (!native) {
        formatRefusal(problem, operation, "the command %s", textcodec::hostTextProblem(orderCmd));
        refuseCommand(kind, textcodec::hostToNativeLossy(orderCmd).c_str(), problem.text);
        return refused;
    }
    std::shared_lock<std::shared_mutex> request;
    if (impl != nullptr) request = impl->enterRequest();
    if (!request) {
        formatRefusal(problem, operation, "the adapter is %s", impl ? "stopped" : "disposed");
        refuseCommand(kind, native.c_str(), problem.text);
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
                        [&](NUVTradeAdapter& impl, const char* cmd) { return enterOrder(impl, cmd, orderID); });
}

int32_t NUVTradeAdapterDN::cancelOrder(const std::string& orderCmd) {
    return orderCommand(m_impl.get(), CommandKind::Cancel, "cancelOrder", orderCmd, 0, enterCancel);
}

int32_t NUVTradeAdapterDN::modifyOrder(const std::string& orderCmd) {
    return orderCommand(m_impl.get(), CommandKind::Modify, "modifyOrder", orderCmd, 0, enterModify);
}

int32_t NUVTradeAdapterDN::reqMiscellaneous(int32_t cmdCode, const std::string& orderCmd) {
    const NativeCommand native(orderCmd);
    if (!native) {
        logRefusal("reqMiscellaneous", "the command %s", textcodec::hostTextProblem(orderCmd));
        return kRefusedByAdapter;
    }
    std::shared_lock<std::shared_mutex> request;
    if (m_impl) request = m_impl->enterRequest();
    if (!request) {
        logRefusal("reqMiscellaneous", "the adapter is %s", m_impl ? "stopped" : "disposed");
        return kRefusedByAdapter;
    }
    return enterMiscellaneous(*m_impl, cmdCode, native.c_str());
}

int32_t NUVTradeAdapterDN::getCurrentOrderID() { return m_impl ? m_impl->getCurOrderRef() : 0; }

void NUVTradeAdapterDN::Dispose() { m_impl.reset(); }

}  // namespace NUVTradeInterface
