#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/adapter_fixture.h"

namespace {

using Kind = RecordingHost::Kind;

class Session : public AdapterFixture {
protected:
    // Delivers a login answer under the fixed request number 3, which is why the refusal text
    // shows requestid=3. SessionID is negative so that a loss of its sign would show in the log.
    void answerLogin(int errorID, const char* message, bool withAnswer, bool isLast, const char* maxOrderRef = "9999") {
        front->deliver([=](CThostFtdcTraderSpi& spi) {
            CThostFtdcRspUserLoginField answer{};
            answer.FrontID = 7;
            answer.SessionID = -12345;
            std::snprintf(answer.MaxOrderRef, sizeof answer.MaxOrderRef, "%s", maxOrderRef);
            CThostFtdcRspInfoField info{};
            info.ErrorID = errorID;
            std::snprintf(info.ErrorMsg, sizeof info.ErrorMsg, "%s", message);
            spi.OnRspUserLogin(withAnswer ? &answer : nullptr, &info, 3, isLast);
        });
        front->waitIdle();
    }
    // Matches a whole line, not a part of one.
    bool hasLog(const std::string& line) const {
        const auto logs = host->logs();
        return std::find(logs.begin(), logs.end(), line) != logs.end();
    }
};

// The callbacks object and both topic subscriptions have to be in place before Init, because the
// connection and its first callbacks can follow at once.
TEST_F(Session, StartSubscribesRegistersTheFrontAndStartsTheApi) {
    const std::vector<std::string> expected = {"RegisterSpi", "SubscribePrivateTopic(RESTART)",
                                               "SubscribePublicTopic(RESUME)", "RegisterFront", "Init"};
    EXPECT_EQ(expected, front->calls());
    EXPECT_EQ("sim://", front->frontAddress());
}

// start logs the library's own version; connecting logs and sends event 0.
TEST_F(Session, ConnectionIsLoggedAndSentAsEvent0) {
    const auto entries = host->entries();
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(Kind::Log, entries[0].kind);
    EXPECT_EQ("Trader API: scripted front", entries[0].text);
    EXPECT_EQ(Kind::Log, entries[1].kind);
    EXPECT_EQ(NUVTRADE_LOG_LEVEL, entries[1].code);
    EXPECT_EQ("Upper Server connected!", entries[1].text);
    EXPECT_EQ(Kind::Event, entries[2].kind);
    EXPECT_EQ(NUVTRADE_EVENT_CONNECTED, entries[2].code);
    EXPECT_EQ("Upper Server connected!", entries[1].text);
}

TEST_F(Session, DisconnectionGivesEvent1WithTheReason) {
    host->clear();
    front->deliver([](CThostFtdcTraderSpi& spi) { spi.OnFrontDisconnected(4097); });
    front->waitIdle();
    ASSERT_EQ(1u, host->events().size());
    EXPECT_EQ(NUVTRADE_EVENT_DISCONNECTED, host->events()[0].code);
    EXPECT_EQ("CQBHandler::OnFrontDisconnected, code=4097", host->events()[0].text);
    EXPECT_EQ(std::vector<std::string>{"CQBHandler::OnFrontDisconnected, code=4097"}, host->logs());
}

TEST_F(Session, AcceptedLoginConfirmsTheSettlementWithTheNextTwoNumbers) {
    host->clear();
    answerLogin(0, "", true, true, "12345");
    ASSERT_EQ(1u, host->events().size());
    EXPECT_EQ(NUVTRADE_EVENT_LOGGED_IN, host->events()[0].code);
    EXPECT_EQ("Log into upper server completed!", host->events()[0].text);
    EXPECT_TRUE(hasLog("FrontID:7, SessionID=-12345, MaxOrderRef=12345"));
    EXPECT_TRUE(hasLog("confirmRisk()\xEF\xBC\x9A ReqQrySettlementInfo(), ret=0"));
    EXPECT_TRUE(hasLog("confirmRisk()\xEF\xBC\x9A ReqSettlementInfoConfirm(), ret=0"));

    const auto queries = front->settlementQueries();
    const auto confirms = front->settlementConfirms();
    ASSERT_EQ(1u, queries.size());
    ASSERT_EQ(1u, confirms.size());
    EXPECT_EQ(1, queries[0].requestID);
    EXPECT_EQ(2, confirms[0].requestID);
    EXPECT_STREQ("9999", queries[0].record.BrokerID);
    EXPECT_STREQ("8001", queries[0].record.InvestorID);
    EXPECT_STREQ("", queries[0].record.TradingDay);
    EXPECT_STREQ("8001", confirms[0].record.InvestorID);
    EXPECT_STREQ("", confirms[0].record.ConfirmDate);
    // MaxOrderRef is only logged.
    EXPECT_EQ(kLastOrderID, adapter->getCurrentOrderID());
}

// A refused query does not hold back the confirmation: both results, -2 and -3, are logged. The
// host gets no message about them.
TEST_F(Session, RefusedSettlementRequestsAreOnlyLogged) {
    front->queueResult("ReqQrySettlementInfo", -2);
    front->queueResult("ReqSettlementInfoConfirm", -3);
    answerLogin(0, "", true, true);
    EXPECT_TRUE(hasLog("confirmRisk()\xEF\xBC\x9A ReqQrySettlementInfo(), ret=-2"));
    EXPECT_TRUE(hasLog("confirmRisk()\xEF\xBC\x9A ReqSettlementInfoConfirm(), ret=-3"));
    EXPECT_TRUE(host->messages().empty());
}

TEST_F(Session, RefusedLoginGivesEvent4AndNothingElse) {
    host->clear();
    answerLogin(3, "CTP:\xB2\xBB\xBA\xCF\xB7\xA8\xB5\xC4\xB5\xC7\xC2\xBC", true, true);
    ASSERT_EQ(1u, host->events().size());
    EXPECT_EQ(NUVTRADE_EVENT_LOGIN_FAILED, host->events()[0].code);
    EXPECT_EQ("Failed to login, errorcode=3 errormsg=CTP:不合法的登录 requestid=3 chain=1", host->events()[0].text);
    EXPECT_TRUE(front->settlementQueries().empty());
    EXPECT_TRUE(front->settlementConfirms().empty());
}

TEST_F(Session, LoginAnswersWithoutRecordsAreNotDereferenced) {
    host->clear();
    front->deliver([](CThostFtdcTraderSpi& spi) { spi.OnRspUserLogin(nullptr, nullptr, 1, true); });
    front->deliver([](CThostFtdcTraderSpi& spi) { spi.OnRspError(nullptr, 2, true); });
    front->waitIdle();
    // No response information is a success; without its answer record the
    // identity stays as it was, and the settlement steps still follow.
    ASSERT_EQ(1u, host->events().size());
    EXPECT_EQ(NUVTRADE_EVENT_LOGGED_IN, host->events()[0].code);
    EXPECT_EQ(1u, front->settlementQueries().size());
    EXPECT_TRUE(hasLog("OnRspError() : without response information"));
}

TEST_F(Session, OnlyTheLastConfirmationAnswerSendsEvent98) {
    host->clear();
    front->deliver([](CThostFtdcTraderSpi& spi) {
        CThostFtdcSettlementInfoField info{};
        std::snprintf(info.Content, sizeof info.Content, "%s", "statement");
        spi.OnRspQrySettlementInfo(&info, nullptr, 1, true);
        CThostFtdcSettlementInfoConfirmField confirm{};
        std::snprintf(confirm.ConfirmDate, sizeof confirm.ConfirmDate, "%s", "20140305");
        spi.OnRspSettlementInfoConfirm(&confirm, nullptr, 2, false);
        spi.OnRspSettlementInfoConfirm(nullptr, nullptr, 2, true);
    });
    front->waitIdle();
    ASSERT_EQ(1u, host->events().size());
    EXPECT_EQ(NUVTRADE_EVENT_SETTLEMENT_CONFIRMED, host->events()[0].code);
    EXPECT_EQ("OnRspQrySettlementInfo completed!", host->events()[0].text);
    EXPECT_TRUE(hasLog("-- on OnRspQrySettlementInfo"));
    EXPECT_TRUE(hasLog("SettlementInfo: ,0,,,0,statement"));
    EXPECT_TRUE(hasLog("SettlementInfoConfirm: ,,20140305,"));
}

// Fills the whole array and leaves no closing NUL. Reading it as a plain C string would run on
// into the memory behind it, so the expected text has exactly as many characters as the array has
// bytes.
TEST_F(Session, RecordTextsWithoutTheirNulAreReadWithinTheirWidth) {
    host->clear();
    front->deliver([](CThostFtdcTraderSpi& spi) {
        CThostFtdcRspInfoField info{};
        info.ErrorID = 9;
        std::memset(info.ErrorMsg, 'x', sizeof info.ErrorMsg);
        spi.OnRspError(&info, 1, true);
    });
    front->waitIdle();
    EXPECT_TRUE(hasLog("OnRspError() : code=9 msg=" + std::string(sizeof(CThostFtdcRspInfoField::ErrorMsg), 'x')));
}

TEST_F(Session, StopReleasesTheApiAndLaterCallsAreRefused) {
    stopAdapter();
    EXPECT_TRUE(front->released());
    EXPECT_EQ("Release", front->calls().back());
    host->clear();
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, ""));
    int32_t orderID = -1;
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->placeOrder("ORDER001@G1@@@@@SHFE", orderID));
    EXPECT_EQ(0, adapter->cancelOrder("CANCEL01@G1"));
    EXPECT_TRUE(front->instrumentQueries().empty());
    EXPECT_TRUE(front->orderInserts().empty());
    EXPECT_TRUE(front->orderActions().empty());
    EXPECT_TRUE(hasLog("reqMiscellaneous: the adapter is stopped; refused"));
    adapter->stop();   // a second stop is harmless
    adapter->start();  // and so is a start after stop
    const auto calls = front->calls();
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "Init"));
}

}  // namespace
