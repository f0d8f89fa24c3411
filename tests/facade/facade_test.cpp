#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/adapter_fixture.h"

namespace {

class Facade : public AdapterFixture {
protected:
    // The login record as the front sees it, through the settlement steps.
    CThostFtdcQrySettlementInfoField settlementAfterLogin() {
        front->deliver([](CThostFtdcTraderSpi& spi) {
            CThostFtdcRspUserLoginField answer{};
            spi.OnRspUserLogin(&answer, nullptr, 1, true);
        });
        front->waitIdle();
        auto queries = front->settlementQueries();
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

TEST_F(Facade, InitRefusesValuesLongerThanTheirRoomWithoutLoggingThem) {
    static const struct {
        const char* field;
        std::string broker, user, password, url;
    } cases[] = {
        {"brokerID", std::string(11, 'b'), "u", "hunter2", "sim://"},
        {"userID", "b", std::string(13, 'u'), "hunter2", "sim://"},
        {"psw", "b", "u", std::string(41, 'P'), "sim://"},
        {"upperURL", "b", "u", "hunter2", std::string(256, 'x')},
        {"psw", "b", "u", "\xF0\x9F\x98\x80", "sim://"},
    };
    for (const auto& c : cases) {
        host->clear();
        adapter->init(host, c.url, c.broker, c.user, c.password);
        EXPECT_TRUE(anyLogContains(std::string("init: ") + c.field)) << c.field;
        for (const auto& line : host->logs()) EXPECT_EQ(std::string::npos, line.find(c.password)) << line;
    }
    // Nothing of a refused init was stored: the first init's login stands.
    const auto query = settlementAfterLogin();
    EXPECT_STREQ("9999", query.BrokerID);
    EXPECT_STREQ("8001", query.InvestorID);
}

TEST_F(Facade, InitAcceptsValuesThatFillTheirRoomExactly) {
    adapter->init(host, "sim://", std::string(10, 'b'), std::string(12, 'u'), std::string(40, 'p'));
    const auto query = settlementAfterLogin();
    EXPECT_EQ(std::string(10, 'b'), query.BrokerID);
    EXPECT_EQ(std::string(12, 'u'), query.InvestorID);
}

TEST_F(Facade, CommandTextThatIsNotUtf8IsRefusedUnsent) {
    host->clear();
    int32_t orderID = -1;
    EXPECT_EQ(-4, adapter->placeOrder("ORDER001@G1\xFF", orderID));
    EXPECT_EQ(-4, adapter->reqMiscellaneous(10, "8001,\xF0\x9F\x98\x80"));
    EXPECT_TRUE(front->orderInserts().empty());
    EXPECT_TRUE(front->logins().empty());
    EXPECT_TRUE(anyLogContains("placeOrder: the command is not valid UTF-8"));
    EXPECT_TRUE(anyLogContains("reqMiscellaneous: the command holds a character that has no GBK form"));
}

// Every refusal of a host call, whatever refused it, is one log line of the
// same shape: the operation, the problem, "; refused".
TEST_F(Facade, EveryRefusalLogsOneLineOfOneShape) {
    const std::string badText = "ORDER001@G1\xFF";
    int32_t orderID = 0;
    static const struct {
        const char* name;
        int operation;
        const char* line;
    } cases[] = {
        {"init value too long", 0, "init: brokerID is longer than 10 bytes; refused"},
        {"order text not UTF-8", 1, "placeOrder: the command is not valid UTF-8; refused"},
        {"order too short", 2, "placeOrder: the command holds 1 fields, the operation reads 26; refused"},
        {"cancel text not UTF-8", 3, "cancelOrder: the command is not valid UTF-8; refused"},
        {"login without comma", 4, "reqMiscellaneous: the login command has no ',' between user and password; refused"},
        {"misc text not UTF-8", 5, "reqMiscellaneous: the command is not valid UTF-8; refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->clear();
        switch (c.operation) {
            case 0: adapter->init(host, "sim://", std::string(11, 'b'), "8001", "pw"); break;
            case 1: adapter->placeOrder(badText, orderID); break;
            case 2: adapter->placeOrder("ORDER001", orderID); break;
            case 3: adapter->cancelOrder(badText); break;
            case 4: adapter->reqMiscellaneous(10, "8001"); break;
            case 5: adapter->reqMiscellaneous(10, badText); break;
        }
        EXPECT_EQ(std::vector<std::string>{c.line}, host->logs());
    }
}

TEST_F(Facade, DisposeDestroysTheAdapterAndLaterCallsAreRefused) {
    stopAdapter();
    adapter->Dispose();
    EXPECT_EQ(0, adapter->getCurrentOrderID());
    EXPECT_EQ(-4, adapter->reqMiscellaneous(104, ""));
    adapter->stop();
}

TEST(FacadeLifetime, DestroyingWithoutStopReleasesTheApi) {
    auto host = std::make_shared<RecordingHost>();
    {
        NUVTradeInterface::NUVTradeAdapterDN adapter(1);
        adapter.init(host, "sim://", "9999", "8001", "pw");
        adapter.start();
        ScriptedFront::last()->connect();
    }
    EXPECT_TRUE(ScriptedFront::last()->released());
    ScriptedFront::forgetAll();
}

}  // namespace
