#include "demo/front_check.h"

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "demo/demo_host.h"
#include "nuvtrade/NUVTradeAdapterDN.h"

namespace demo {
namespace {

using Entry = HostEntry;

// How many entries of a kind and code there are from `from` on.
int count(const DemoHost& host, std::size_t from, Entry::Kind kind, int code) {
    const std::vector<Entry> entries = host.entries();
    int n = 0;
    for (; from < entries.size(); ++from) n += entries[from].kind == kind && entries[from].code == code;
    return n;
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// ErrorID and text out of the adapter's "..., errorcode=N errormsg=TEXT requestid=..." lines.
void printRefusal(std::FILE* out, const char* step, const std::string& line) {
    const std::size_t code = line.find("errorcode=");
    const std::size_t message = line.find(" errormsg=");
    const std::size_t end = line.rfind(" requestid=");
    if (code == std::string::npos || message == std::string::npos || end == std::string::npos || end < message) {
        std::fprintf(out, "%-13s failed: %s\n", step, line.c_str());
        return;
    }
    const std::string id = line.substr(code + 10, message - code - 10);
    const std::string text = line.substr(message + 10, end - message - 10);
    std::fprintf(out, "%-13s ErrorID %s  %s\n", step, id.c_str(), text.c_str());
}

class Check {
public:
    Check(const CheckSettings& settings, std::FILE* out) : settings_(settings), out_(out) {}

    int run() {
        std::fprintf(out_, "== front check: front %s, broker %s, investor %s\n", settings_.front.c_str(),
                     settings_.broker.c_str(), settings_.user.c_str());
        auto adapter = std::make_unique<NUVTradeInterface::NUVTradeAdapterDN>(settings_.lastOrderID);
        adapter->init(host_, settings_.front, settings_.broker, settings_.user, settings_.password);
        adapter->start();
        const bool passed = steps(*adapter);
        adapter->stop();
        adapter->Dispose();
        std::fprintf(out_, "%-13s done\n", "stop");
        std::fprintf(out_, "%s\n", passed ? "check passed" : ("check failed at " + failedAt_).c_str());
        return passed ? 0 : 1;
    }

private:
    std::optional<Entry> log(const std::string& start, std::chrono::milliseconds timeout) {
        return host_->waitFor(
            0, [&](const Entry& e) { return e.kind == Entry::Kind::Log && startsWith(e.text, start); }, timeout);
    }
    bool fail(const char* step) {
        failedAt_ = step;
        return false;
    }
    std::chrono::milliseconds timeout() const { return settings_.stepTimeout; }

    bool steps(NUVTradeInterface::NUVTradeAdapterDN& adapter) {
        const std::chrono::milliseconds now(0);
        if (auto version = log("Trader API: ", now)) {
            std::fprintf(out_, "%-13s %s\n", "library", version->text.substr(12).c_str());
        }
        if (auto refused = log("start: ", now)) {
            std::fprintf(out_, "%-13s failed: %s\n", "start", refused->text.c_str());
            return fail("start");
        }
        const bool authenticates = log("config/NUVFront.cfg: authentication on", now).has_value();

        const auto connected = host_->waitFor(
            0,
            [](const Entry& e) {
                return e.kind == Entry::Kind::Event &&
                       (e.code == NUVTRADE_EVENT_CONNECTED || e.code == NUVTRADE_EVENT_DISCONNECTED);
            },
            timeout());
        if (!connected || connected->code != NUVTRADE_EVENT_CONNECTED) {
            std::fprintf(out_, "%-13s failed: %s\n", "connect",
                         connected ? connected->text.c_str() : "no connection within the step's time");
            return fail("connect");
        }
        std::fprintf(out_, "%-13s %s\n", "connect", connected->text.c_str());

        const std::size_t beforeLogin = host_->mark();
        const int sent = adapter.reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, settings_.user + "," + settings_.password);
        if (sent != 0) {
            std::fprintf(out_, "%-13s failed: the login request returned %d\n", "login", sent);
            return fail("login");
        }
        if (authenticates) {
            const auto answer = host_->waitFor(
                beforeLogin,
                [](const Entry& e) {
                    return (e.kind == Entry::Kind::Log && e.text == "Client authentication completed!") ||
                           (e.kind == Entry::Kind::Event && e.code == NUVTRADE_EVENT_LOGIN_FAILED);
                },
                timeout());
            if (!answer) {
                std::fprintf(out_, "%-13s failed: no answer within the step's time\n", "authenticate");
                return fail("authenticate");
            }
            if (answer->kind == Entry::Kind::Event) {
                printRefusal(out_, "authenticate", answer->text);
                return fail("authenticate");
            }
            std::fprintf(out_, "%-13s ErrorID 0  %s\n", "authenticate", answer->text.c_str());
        } else {
            std::fprintf(out_, "%-13s not asked for: config/NUVFront.cfg has no AppID and AuthCode\n", "authenticate");
        }
        const auto login = host_->waitFor(
            beforeLogin,
            [](const Entry& e) {
                return e.kind == Entry::Kind::Event &&
                       (e.code == NUVTRADE_EVENT_LOGGED_IN || e.code == NUVTRADE_EVENT_LOGIN_FAILED);
            },
            timeout());
        if (!login || login->code == NUVTRADE_EVENT_LOGIN_FAILED) {
            if (login) printRefusal(out_, "login", login->text);
            if (!login) std::fprintf(out_, "%-13s failed: no answer within the step's time\n", "login");
            return fail("login");
        }
        std::fprintf(out_, "%-13s ErrorID 0  %s\n", "login", login->text.c_str());

        const auto settlement = host_->waitFor(
            beforeLogin,
            [](const Entry& e) {
                return (e.kind == Entry::Kind::Event && e.code == NUVTRADE_EVENT_SETTLEMENT_CONFIRMED) ||
                       (e.kind == Entry::Kind::Log && startsWith(e.text, "OnRspSettlementInfoConfirm: errorcode="));
            },
            timeout());
        if (!settlement) {
            std::fprintf(out_, "%-13s failed: no answer within the step's time\n", "settlement");
            return fail("settlement");
        }
        if (settlement->kind == Entry::Kind::Log) {
            printRefusal(out_, "settlement", settlement->text);
            return fail("settlement");
        }
        std::fprintf(out_, "%-13s ErrorID 0  %s\n", "settlement", settlement->text.c_str());

        // Fronts allow few queries a second: asked again a second later.
        const std::size_t beforeDownload = host_->mark();
        int asked = adapter.reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, "");
        for (int retry = 0;
             (asked == NUVTRADE_CALL_TOO_MANY_IN_FLIGHT || asked == NUVTRADE_CALL_OVER_RATE) && retry < 10; ++retry) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            asked = adapter.reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, "");
        }
        if (asked != NUVTRADE_CALL_SENT) {
            std::fprintf(out_, "%-13s failed: the query returned %d\n", "instruments", asked);
            return fail("instruments");
        }
        const auto end = host_->waitFor(
            beforeDownload,
            [](const Entry& e) { return e.kind == Entry::Kind::Event && e.code == NUVTRADE_EVENT_INSTRUMENTS_END; },
            timeout() * 4);
        if (!end) {
            std::fprintf(out_, "%-13s failed: the download did not end within its time\n", "instruments");
            return fail("instruments");
        }
        std::fprintf(out_, "%-13s ErrorID 0  %d instruments\n", "instruments",
                     count(*host_, beforeDownload, Entry::Kind::Event, NUVTRADE_EVENT_INSTRUMENT));
        return true;
    }

    const CheckSettings& settings_;
    std::FILE* out_;
    // Silent: the check prints its own lines.
    std::shared_ptr<DemoHost> host_ = std::make_shared<DemoHost>(nullptr, PrintOptions{});
    std::string failedAt_;
};

}  // namespace

int runFrontCheck(const CheckSettings& settings, std::FILE* out) { return Check(settings, out).run(); }

}  // namespace demo
