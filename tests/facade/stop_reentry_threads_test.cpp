// A host that calls the adapter from inside its callbacks while stop, Dispose
// or the destructor runs: the calls are refused at once and the ending never
// waits on them. Each ending is bounded by a watchdog, so a deadlock fails the
// test instead of hanging it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "orders/command_lines.h"
#include "support/reentering_host.h"
#include "support/scripted_front.h"
#include "support/watchdog.h"

namespace {

using NUVTradeInterface::NUVTradeAdapterDN;

constexpr std::chrono::seconds kLimit{20};

// Places an order on every fill and asks for positions at the end of the
// instrument download, as trading hosts do; keeps each call's result.
class FillAndDownloadHost : public ReenteringHost {
public:
    // Called with each message after it is recorded, on the calling thread.
    std::function<void(const std::string&)> onMessage;

    void SendString(const std::string& message) override {
        RecordingHost::SendString(message);
        if (message.rfind("FILCST01", 0) == 0) {
            int32_t orderID = -1;
            keep(adapter->placeOrder(newOrder("G777"), orderID));
        }
        if (onMessage) onMessage(message);
    }
    void onUpperEvent(int code, const std::string& text) override {
        RecordingHost::onUpperEvent(code, text);
        if (code == NUVTRADE_EVENT_INSTRUMENTS_END) keep(adapter->reqMiscellaneous(NUVTRADE_REQUEST_POSITIONS, ""));
        if (onEvent) onEvent(code);
    }
    // Called with each event code after it is recorded, on the calling thread.
    std::function<void(int)> onEvent;
};

enum class Trigger { Fill, DownloadEnd };
enum class Ending { Stop, Dispose, Destroy };

class StopReentry : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_shared<FillAndDownloadHost>();
        adapter = std::make_unique<NUVTradeAdapterDN>(500);
        host->adapter = adapter.get();
        front = ScriptedFront::last();
        adapter->init(host, "sim://", "9999", "8001", "secret-pw");
        adapter->start();
        front->connect();
        mapCopperContract();
        host->clear();
    }
    void TearDown() override {
        if (adapter) adapter->Dispose();
        adapter.reset();
        ScriptedFront::forgetAll();
    }

    // Parks the front's thread in a callback until the ending has reached the
    // trader API's Release (the point where the API thread is joined), then
    // makes the host re-enter the adapter from that callback.
    // Returns once the callback runs: a callback still queued when Release
    // begins is dropped by the front, and the host would never re-enter.
    void reenterOnceReleaseBegins(Trigger trigger) {
        ScriptedFront* f = front;
        auto parked = std::make_shared<std::atomic<bool>>(false);
        front->deliver([f, trigger, parked](CThostFtdcTraderSpi& spi) {
            parked->store(true);
            const bool releasing = waitUntil([f] {
                const auto calls = f->calls();
                return std::find(calls.begin(), calls.end(), "Release") != calls.end();
            });
            ASSERT_TRUE(releasing) << "the ending never reached Release";
            if (trigger == Trigger::Fill) {
                CThostFtdcTradeField trade{};
                std::strcpy(trade.OrderRef, "123");
                std::strcpy(trade.InstrumentID, "cu1405");
                spi.OnRtnTrade(&trade);
            } else {
                spi.OnRspQryInstrument(nullptr, nullptr, 3, true);
            }
        });
        ASSERT_TRUE(waitUntil([&] { return parked->load(); })) << "the front never ran the callback";
    }

    std::shared_ptr<FillAndDownloadHost> host;
    std::unique_ptr<NUVTradeAdapterDN> adapter;
    ScriptedFront* front = nullptr;
};

TEST_F(StopReentry, CallsFromCallbacksAreRefusedWhileTheAdapterEnds) {
    static const struct {
        const char* name;
        Trigger trigger;
        Ending ending;
        const char* refusalLog;
    } cases[] = {
        {"fill places an order during stop", Trigger::Fill, Ending::Stop,
         "placeOrder: the adapter is stopped; refused"},
        {"download end queries positions during stop", Trigger::DownloadEnd, Ending::Stop,
         "reqMiscellaneous: the adapter is stopped; refused"},
        {"fill places an order during Dispose", Trigger::Fill, Ending::Dispose,
         "placeOrder: the adapter is disposed; refused"},
        {"download end queries positions during destruction", Trigger::DownloadEnd, Ending::Destroy,
         "reqMiscellaneous: the adapter is disposed; refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        reenterOnceReleaseBegins(c.trigger);
        ScriptedFront* f = front;
        runWithin(kLimit, c.name, [&] {
            switch (c.ending) {
            case Ending::Stop: adapter->stop(); break;
            case Ending::Dispose: adapter->Dispose(); break;
            case Ending::Destroy: adapter.reset(); break;
            }
        });
        EXPECT_TRUE(f->released());
        EXPECT_EQ(std::vector<int>{-4}, host->results());
        EXPECT_TRUE(f->orderInserts().empty());
        EXPECT_TRUE(f->positionQueries().empty());
        const auto logs = host->logs();
        EXPECT_NE(logs.end(), std::find(logs.begin(), logs.end(), c.refusalLog));
        if (c.trigger == Trigger::Fill) {
            const auto messages = host->messages();
            EXPECT_NE(messages.end(),
                      std::find(messages.begin(), messages.end(), "ORDER001@G777@h2@h3@20000@h5@SHFE&"));
        }
    }
}

// A refused request reports to the host on the host's own thread; a host that
// stops the adapter from that report must not wait on itself, nor on the
// front's thread, which meanwhile re-enters the adapter from a fill.
TEST_F(StopReentry, StopFromTheFailureReportOfARefusedRequest) {
    front->queueResult("ReqOrderInsert", -1);
    host->onMessage = [this](const std::string& message) {
        if (message.find("@20002@") != std::string::npos) adapter->stop();
    };
    reenterOnceReleaseBegins(Trigger::Fill);
    int result = 0;
    runWithin(kLimit, "placeOrder whose failure report stops the adapter", [&] {
        int32_t orderID = 0;
        result = adapter->placeOrder(newOrder("G5"), orderID);
    });
    EXPECT_EQ(NUVTRADE_CALL_NOT_CONNECTED, result);
    EXPECT_TRUE(front->released());
    EXPECT_EQ(std::vector<int>{-4}, host->results());
    EXPECT_EQ(1u, front->orderInserts().size());
    // Later calls from any thread are refused too, and return at once.
    int32_t orderID = 0;
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->placeOrder(newOrder("G6"), orderID));
}

// A host that ends the adapter from inside one of its own methods: on the API
// thread (the accepted login's event 3, after which the handler goes on with
// the login) or on its own thread (the failure report of a refused request). The adapter ends once the code that called
// the host has returned, so nothing freed is used afterwards (the sanitizer build checks that), and the trader API is
// released all the same.
TEST_F(StopReentry, EndingFromInsideAHostMethod) {
    enum class Where { LoginOnApiThread, FailureReportOnHostThread };
    static const struct {
        const char* name;
        Where where;
        bool destroy;  // delete the facade rather than Dispose it
    } cases[] = {
        {"Dispose from the login event", Where::LoginOnApiThread, false},
        {"destruction from the login event", Where::LoginOnApiThread, true},
        {"Dispose from a failure report", Where::FailureReportOnHostThread, false},
        {"destruction from a failure report", Where::FailureReportOnHostThread, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ScriptedFront* f = front;
        std::atomic<bool> ended{false};
        NUVTradeAdapterDN* facade = adapter.get();
        auto end = [&, facade, destroy = c.destroy] {
            if (ended.exchange(true)) return;
            host->adapter = nullptr;
            if (destroy) {
                adapter.release();
                delete facade;
            } else {
                facade->Dispose();
            }
        };
        if (c.where == Where::LoginOnApiThread) {
            host->onEvent = [end](int code) {
                if (code == NUVTRADE_EVENT_LOGGED_IN) end();
            };
            front->deliver([](CThostFtdcTraderSpi& spi) {
                CThostFtdcRspUserLoginField login{};
                login.FrontID = 7;
                login.SessionID = 8;
                CThostFtdcRspInfoField info{};
                spi.OnRspUserLogin(&login, &info, 1, true);
            });
        } else {
            host->onMessage = [end](const std::string& message) {
                if (message.find("@20002@") != std::string::npos) end();
            };
            front->queueResult("ReqOrderInsert", -1);
            int32_t orderID = 0;
            EXPECT_EQ(NUVTRADE_CALL_NOT_CONNECTED, facade->placeOrder(newOrder("G8"), orderID));
        }
        ASSERT_TRUE(waitUntil([&] { return ended.load(); })) << "the host never ended the adapter";
        EXPECT_TRUE(waitUntil([f] { return f->released(); })) << "the trader API was not released";
    }
}

}  // namespace
