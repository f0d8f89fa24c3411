#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
