#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orders/command_lines.h"
#include "support/adapter_fixture.h"

namespace {

class Facade : public AdapterFixture {
protected:
    // The login record as the front sees it, through the settlement steps.
    CThostFtdcQrySettlementInfoField settlementAfterLogin() {
        // The login answer is delivered without a login request before it. With no error info the
        // adapter takes it as accepted and goes on to the settlement query, whose record shows the
        // stored broker and user.
        front->deliver([](CThostFtdcTraderSpi& spi) {
            CThostFtdcRspUserLoginField answer{};
            spi.OnRspUserLogin(&answer, nullptr, 1, true);
        });
        front->waitIdle();
        auto queries = front->settlementQueries();
        // An empty record stands in when no query was sent, so the caller's comparison fails
        // instead of back() being called on an empty vector.
        return queries.empty() ? CThostFtdcQrySettlementInfoField{} : queries.back().record;
    }
    bool anyLogContains(const std::string& part) const {
        for (const auto& line : host->logs()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(Facade, CurrentOrderIdIsTheConstructorsLastOrderId) { EXPECT_EQ(kLastOrderID, adapter->getCurrentOrderID()); }

TEST_F(Facade, InitStoresBrokerAndUser) {
    const auto query = settlementAfterLogin();
    EXPECT_STREQ("9999", query.BrokerID);
    EXPECT_STREQ("8001", query.InvestorID);
}

// One value that cannot be stored whole (over its room, or cut by a NUL) is
// refused by name; the others are stored, so start() still registers the
// address. Text with no GBK form is stored with '?', as the host runtime
// converts it, and a wrong login then fails at the front.
TEST(FacadeInit, EachValueIsStoredOnItsOwn) {
    using namespace std::string_literals;
    // The overlong values are one byte over their room: 11 for 10, 13 for 12, 41 for 40, 256 for
    // 255. The s suffix keeps the bytes after a NUL, which a plain literal would lose when
    // converted to std::string. A refused broker or user shows up as an empty string, while one
    // without GBK form keeps its other characters: 80 and a four-byte emoji become "80?".
    static const struct {
        const char* name;
        std::string broker, user, password, url;
        const char* logStart;
        const char* storedBroker;  // as the settlement query carries it
        const char* storedUser;
    } cases[] = {
        {"broker over 10", std::string(11, 'b'), "8001", "hunter2", "sim://a", "init: brokerID is longer than 10", "",
         "8001"},
        {"user over 12", "9999", std::string(13, 'u'), "hunter2", "sim://b", "init: userID is longer than 12", "9999",
         ""},
        {"password over 40", "9999", "8001", std::string(41, 'P'), "sim://c", "init: psw is longer than 40", "9999",
         "8001"},
        {"address over 255", "9999", "8001", "hunter2", std::string(256, 'x'), "init: upperURL is longer than 255",
         "9999", "8001"},
        {"password with a NUL", "9999", "8001", "pw\0x"s, "sim://d", "init: psw holds a NUL byte", "9999", "8001"},
        {"user with a NUL", "9999", "80\0x01"s, "hunter2", "sim://e", "init: userID holds a NUL byte", "9999", ""},
        {"password without GBK form", "9999", "8001", "pw\xF0\x9F\x98\x80", "sim://f",
         "init: psw has characters with no GBK form", "9999", "8001"},
        {"user without GBK form", "9999", "80\xF0\x9F\x98\x80", "hunter2", "sim://g",
         "init: userID has characters with no GBK form", "9999", "80?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has its own host and adapter, so neither stored values nor log lines carry over
        // from the row before.
        auto host = std::make_shared<RecordingHost>();
        {
            NUVTradeInterface::NUVTradeAdapterDN adapter(1);
            ScriptedFront* front = ScriptedFront::last();
            adapter.init(host, c.url, c.broker, c.user, c.password);
            adapter.start();
            // The 256-byte address is the one that is refused, so there is nothing to compare for
            // it.
            if (c.url.size() < 256) {
                EXPECT_EQ(c.url, front->frontAddress());
            }
            front->deliver([](CThostFtdcTraderSpi& spi) {
                CThostFtdcRspUserLoginField answer{};
                spi.OnRspUserLogin(&answer, nullptr, 1, true);
            });
            front->waitIdle();
            const auto queries = front->settlementQueries();
            ASSERT_EQ(1u, queries.size());
            EXPECT_STREQ(c.storedBroker, queries[0].record.BrokerID);
            EXPECT_STREQ(c.storedUser, queries[0].record.InvestorID);
            adapter.stop();
        }
        const auto logs = host->logs();
        // The count must be exactly 1: the refused or altered value is logged, and logged once.
        EXPECT_EQ(1, std::count_if(logs.begin(), logs.end(),
                                   [&](const std::string& l) { return l.rfind(c.logStart, 0) == 0; }));
        // No log line may contain the password, including the rows where the password itself is
        // what the line complains about.
        for (const auto& line : logs) EXPECT_EQ(std::string::npos, line.find(c.password)) << line;
        // Forgetting the fronts waits until the block above has destroyed the adapter that uses
        // this one.
        ScriptedFront::forgetAll();
    }
}

TEST_F(Facade, InitAcceptsValuesThatFillTheirRoomExactly) {
    // The limits are inclusive: 10, 12 and 40 bytes are stored whole, where one byte more is
    // refused. This init replaces the values the fixture gave.
    adapter->init(host, "sim://", std::string(10, 'b'), std::string(12, 'u'), std::string(40, 'p'));
    const auto query = settlementAfterLogin();
    EXPECT_EQ(std::string(10, 'b'), query.BrokerID);
    EXPECT_EQ(std::string(12, 'u'), query.InvestorID);
}

// Host text is converted as the host runtime converts it: '?' for each
// character, or invalid byte sequence, with no GBK form, one log line for the
// call, and the request goes on.
TEST_F(Facade, CommandTextWithoutGbkFormIsSentWithQuestionMarks) {
    mapCopperContract();
    host->clear();
    int32_t orderID = -1;
    const std::string order = newOrder("G1", {{9,
                                               "note \xF0\x9F\x98\x80 \xFF\xE4"
                                               "a"}});
    EXPECT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(order, orderID));
    EXPECT_EQ(1, orderID);
    EXPECT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,pw\xF0\x9F\x98\x80"));
    EXPECT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, "\xFF"));
    ASSERT_EQ(1u, front->orderInserts().size());
    EXPECT_STREQ("cu1405", front->orderInserts()[0].record.InstrumentID);
    ASSERT_EQ(1u, front->logins().size());
    EXPECT_STREQ("pw?", front->logins()[0].record.Password);
    EXPECT_EQ(1u, front->instrumentQueries().size());
    EXPECT_EQ((std::vector<std::string>{
                  "placeOrder: the command has characters with no GBK form; sent with '?' for them",
                  "reqMiscellaneous: the command has characters with no GBK form; sent with '?' for them",
                  "reqMiscellaneous: the command has characters with no GBK form; sent with '?' for them"}),
              host->logs());
}

// A NUL would cut the command short on the native side: refused as a value
// that does not fit, with a log line (and the failure message of an order).
TEST_F(Facade, CommandTextWithANulIsRefusedUnsent) {
    using namespace std::string_literals;
    mapCopperContract();
    host->clear();
    int32_t orderID = -1;
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->placeOrder(newOrder("G1", {{10, "x\0y"s}}), orderID));
    EXPECT_EQ(0, orderID);
    EXPECT_EQ(0, adapter->cancelOrder(cancelCommand("G2", {{20, "\0"s}})));
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,pw\0x"s));
    EXPECT_EQ(0, adapter->reqMiscellaneous(7, "\0"s));  // not a request: nothing to refuse
    EXPECT_TRUE(front->orderInserts().empty());
    EXPECT_TRUE(front->orderActions().empty());
    EXPECT_TRUE(front->logins().empty());
    EXPECT_EQ((std::vector<std::string>{"ORDER001@G1@h2@h3@20000@h5@SHFE&", "CANCEL01@G2@h2@h3@20014@h5@SHFE&"}),
              host->messages());
    EXPECT_EQ((std::vector<std::string>{"placeOrder: the command holds a NUL byte; refused",
                                        "cancelOrder: the command holds a NUL byte; refused",
                                        "reqMiscellaneous: the command holds a NUL byte; refused"}),
              host->logs());
}

// Every miscellaneous request, not only the login, is refused with a NUL in
// its text: a position query cut at the NUL would ask for another contract.
TEST_F(Facade, EveryMiscellaneousRequestWithANulIsRefusedUnsent) {
    using namespace std::string_literals;
    for (const int32_t code :
         {NUVTRADE_REQUEST_LOGIN, NUVTRADE_REQUEST_INSTRUMENTS, NUVTRADE_REQUEST_POSITIONS, NUVTRADE_REQUEST_ACCOUNT}) {
        SCOPED_TRACE(code);
        host->clear();
        EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->reqMiscellaneous(code, "SQ-cu2501\0x"s));
        EXPECT_EQ(std::vector<std::string>{"reqMiscellaneous: the command holds a NUL byte; refused"}, host->logs());
    }
    EXPECT_TRUE(front->logins().empty());
    EXPECT_TRUE(front->instrumentQueries().empty());
    EXPECT_TRUE(front->positionQueries().empty());
    EXPECT_TRUE(front->accountQueries().empty());
}

// Every refusal of a host call, whatever refused it, is one log line of the
// same shape: the operation, the problem, "; refused".
TEST_F(Facade, EveryRefusalLogsOneLineOfOneShape) {
    const std::string badText("ORDER001@G1\0x", 13);
    int32_t orderID = 0;
    static const struct {
        const char* name;
        int operation;
        const char* line;
    } cases[] = {
        {"init value too long", 0, "init: brokerID is longer than 10 bytes; refused"},
        {"order text with a NUL", 1, "placeOrder: the command holds a NUL byte; refused"},
        {"order too short", 2, "placeOrder: the command holds 1 fields, the operation reads 26; refused"},
        {"cancel text with a NUL", 3, "cancelOrder: the command holds a NUL byte; refused"},
        {"login without comma", 4, "reqMiscellaneous: the login command has no ',' between user and password; refused"},
        {"misc text with a NUL", 5, "reqMiscellaneous: the command holds a NUL byte; refused"},
        {"second start", 6, "start: the adapter is already started; refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->clear();
        switch (c.operation) {
        case 0: adapter->init(host, "sim://", std::string(11, 'b'), "8001", "pw"); break;
        case 1: adapter->placeOrder(badText, orderID); break;
        case 2: adapter->placeOrder("ORDER001", orderID); break;
        case 3: adapter->cancelOrder(badText); break;
        case 4: adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001"); break;
        case 5: adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, badText); break;
        case 6: adapter->start(); break;
        }
        EXPECT_EQ(std::vector<std::string>{c.line}, host->logs());
    }
}

TEST_F(Facade, DisposeDestroysTheAdapterAndLaterCallsAreRefused) {
    stopAdapter();
    adapter->Dispose();
    EXPECT_EQ(0, adapter->getCurrentOrderID());
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->reqMiscellaneous(NUVTRADE_REQUEST_ACCOUNT, ""));
    adapter->stop();
}

// init on a disposed adapter is refused like every other call: it does not
// point the process's callbacks (another adapter's too) at its server.
TEST_F(Facade, InitOnADisposedAdapterIsRefusedAndRedirectsNoCallback) {
    stopAdapter();
    adapter->Dispose();
    host->clear();
    auto other = std::make_shared<RecordingHost>();
    adapter->init(other, "sim://", "9999", "8001", "pw");
    EXPECT_EQ(std::vector<std::string>{"init: the adapter is disposed; refused"}, host->logs());
    EXPECT_TRUE(other->logs().empty());
}

TEST(FacadeLifetime, DestroyingWithoutStopReleasesTheApi) {
    auto host = std::make_shared<RecordingHost>();
    {
        NUVTradeInterface::NUVTradeAdapterDN adapter(1);
        adapter.init(host, "sim://", "9999", "8001", "pw");
        adapter.start();
        ScriptedFront::last()->connect();
    }
    // The front is still reachable after its adapter is gone, which lets the release be checked
    // here; forgetAll has to come after this.
    EXPECT_TRUE(ScriptedFront::last()->released());
    ScriptedFront::forgetAll();
}

}  // namespace
