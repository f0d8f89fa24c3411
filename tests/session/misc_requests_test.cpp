// reqMiscellaneous through the facade: login, instrument, position and account
// requests, their records as sent, their request numbers, and the commands the
// adapter refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/record_field.h"
#include "refdata/code_map.h"
#include "support/adapter_fixture.h"

namespace {

// Starts each test with a connected adapter and an emptied host, so that a test can demand that
// the host received nothing at all.
class MiscRequestsTest : public AdapterFixture {
protected:
    void SetUp() override {
        AdapterFixture::SetUp();
        host->clear();  // the connection's event and log line
    }

    // No log line may hold the password's text.
    void expectNoLogHolds(const std::string& secret) {
        for (const std::string& line : host->logs()) EXPECT_EQ(std::string::npos, line.find(secret)) << line;
    }
};

// Builds the record a test expects. It starts zeroed and is compared as a whole with memcmp, so a
// stray value in a field not named here fails the test as well.
CThostFtdcQryTradingAccountField accountQuery(const char* broker, const char* investor) {
    CThostFtdcQryTradingAccountField q{};
    copyRecordField(q.BrokerID, broker);
    copyRecordField(q.InvestorID, investor);
    return q;
}

// Broker and investor can be fixed because no position test logs in as another user.
CThostFtdcQryInvestorPositionField positionQuery(const char* instrument) {
    CThostFtdcQryInvestorPositionField q{};
    copyRecordField(q.BrokerID, "9999");
    copyRecordField(q.InvestorID, "8001");
    copyRecordField(q.InstrumentID, instrument);
    return q;
}

TEST_F(MiscRequestsTest, LoginSendsUserAndPasswordUnderTheBrokerOfInit) {
    static const struct {
        std::string command;  // as the host gives it (UTF-8)
        std::string user;     // as the login record holds it (GBK)
        std::string password;
    } cases[] = {
        {"8002,newpw", "8002", "newpw"},
        {"8003,pw3,third piece", "8003", "pw3"},
        {"8004,", "8004", ""},
        {",pw5", "", "pw5"},
        {"123456789012," + std::string(40, 'p'), "123456789012", std::string(40, 'p')},
        {"用户,pw6", "\xD3\xC3\xBB\xA7", "pw6"},
    };
    int requestID = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, c.command));
        const auto logins = front->logins();
        ASSERT_EQ(static_cast<std::size_t>(++requestID), logins.size());
        const CThostFtdcReqUserLoginField& sent = logins.back().record;
        EXPECT_EQ("9999", recordField(sent.BrokerID));
        EXPECT_EQ(c.user, recordField(sent.UserID));
        EXPECT_EQ(c.password, recordField(sent.Password));
        EXPECT_EQ("", recordField(sent.TradingDay));
        EXPECT_EQ(requestID, logins.back().requestID);
    }
    EXPECT_TRUE(host->logs().empty());
}

// A record travels whole (the TCP link sends every byte of it): after a
// shorter password or user replaces a longer one, nothing of the old one is
// left behind the new one's end.
TEST_F(MiscRequestsTest, AReplacedPasswordLeavesNothingBehindInTheNextLogin) {
    ASSERT_EQ(NUVTRADE_CALL_SENT,
              adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "123456789012," + std::string(40, 'p')));
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8002,new"));
    const CThostFtdcReqUserLoginField sent = front->logins().back().record;
    const auto restIsZero = [](const char* field, std::size_t size, std::size_t from) {
        for (std::size_t i = from; i < size; ++i) {
            if (field[i] != 0) return false;
        }
        return true;
    };
    EXPECT_EQ("new", recordField(sent.Password));
    EXPECT_TRUE(restIsZero(sent.Password, sizeof sent.Password, 3));
    EXPECT_EQ("8002", recordField(sent.UserID));
    EXPECT_TRUE(restIsZero(sent.UserID, sizeof sent.UserID, 4));
}

TEST_F(MiscRequestsTest, LaterQueriesUseTheUserOfTheLogin) {
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8002,newpw"));
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_ACCOUNT, ""));
    const auto queries = front->accountQueries();
    ASSERT_EQ(1u, queries.size());
    const CThostFtdcQryTradingAccountField expected = accountQuery("9999", "8002");
    EXPECT_EQ(0, std::memcmp(&expected, &queries[0].record, sizeof expected));
}

TEST_F(MiscRequestsTest, RefusedLoginChangesNothingAndTakesNoNumber) {
    static const struct {
        std::string command;
        std::string log;
    } cases[] = {
        {"8002", "reqMiscellaneous: the login command has no ',' between user and password; refused"},
        {"", "reqMiscellaneous: the login command has no ',' between user and password; refused"},
        {"1234567890123,pw", "reqMiscellaneous: the login user is longer than 12 bytes; refused"},
        {"8002," + std::string(41, 'q'), "reqMiscellaneous: the login password is longer than 40 bytes; refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        host->clear();
        EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, c.command));
        EXPECT_TRUE(front->logins().empty());
        const auto entries = host->entries();
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ(RecordingHost::Kind::Log, entries[0].kind);
        EXPECT_EQ(NUVTRADE_LOG_LEVEL, entries[0].code);
        EXPECT_EQ(c.log, entries[0].text);
    }
    expectNoLogHolds(std::string(41, 'q'));
    // The stored login is the one of init, and the first number is still 1.
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
    ASSERT_EQ(1u, front->logins().size());
    EXPECT_EQ(1, front->logins()[0].requestID);
    EXPECT_STREQ("8001", front->logins()[0].record.UserID);
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_ACCOUNT, ""));
    EXPECT_STREQ("8001", front->accountQueries()[0].record.InvestorID);
}

TEST_F(MiscRequestsTest, PositionQueryNamesTheInstrument) {
    CThostFtdcInstrumentField cu{};
    copyRecordField(cu.ExchangeID, "SHFE");
    copyRecordField(cu.InstrumentID, "cu1405");
    makeCodeMap(&cu);
    static const struct {
        std::string command;
        std::string instrument;
    } cases[] = {
        {"", ""},                 // every position
        {"SQ-cu1405", "cu1405"},  // a mapped host code
        {"cu1405", "cu1405"},     // not a host code: passed on unchanged
        {"SQ-zn1405", "SQ-zn1405"},
        {std::string(30, 'x'), std::string(30, 'x')},
    };
    int requestID = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_POSITIONS, c.command));
        const auto queries = front->positionQueries();
        ASSERT_EQ(static_cast<std::size_t>(++requestID), queries.size());
        const CThostFtdcQryInvestorPositionField expected = positionQuery(c.instrument.c_str());
        EXPECT_EQ(0, std::memcmp(&expected, &queries.back().record, sizeof expected));
        EXPECT_EQ(requestID, queries.back().requestID);
    }
}

TEST_F(MiscRequestsTest, PositionQueryWithTooLongContractIsRefused) {
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->reqMiscellaneous(NUVTRADE_REQUEST_POSITIONS, std::string(31, 'x')));
    EXPECT_TRUE(front->positionQueries().empty());
    const std::vector<std::string> expected = {
        "reqMiscellaneous: the position query's contract is longer than 30 bytes; refused"};
    EXPECT_EQ(expected, host->logs());
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_ACCOUNT, ""));
    EXPECT_EQ(1, front->accountQueries()[0].requestID);
}

TEST_F(MiscRequestsTest, AccountQueryIgnoresTheCommand) {
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_ACCOUNT, "anything,at all"));
    const auto queries = front->accountQueries();
    ASSERT_EQ(1u, queries.size());
    const CThostFtdcQryTradingAccountField expected = accountQuery("9999", "8001");
    EXPECT_EQ(0, std::memcmp(&expected, &queries[0].record, sizeof expected));
}

TEST_F(MiscRequestsTest, RequestNumbersRiseByOnePerRequestSent) {
    EXPECT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_ACCOUNT, ""));
    EXPECT_EQ(0, adapter->reqMiscellaneous(7, "8002,pw"));  // not a request: no number
    EXPECT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, ""));
    EXPECT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_POSITIONS, ""));
    EXPECT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
    const std::vector<std::string> calls = {"ReqQryTradingAccount", "ReqQryInstrument", "ReqQryInvestorPosition",
                                            "ReqUserLogin"};
    std::vector<std::string> requests;
    for (const std::string& call : front->calls()) {
        if (call.starts_with("Req")) requests.push_back(call);
    }
    EXPECT_EQ(calls, requests);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), front->requestIDs());
    EXPECT_TRUE(host->entries().empty());
}

TEST_F(MiscRequestsTest, FrontRefusalIsReturnedAndStillUsesItsNumber) {
    static const struct {
        int cmdCode;
        const char* operation;
        int result;
    } cases[] = {
        {NUVTRADE_REQUEST_LOGIN, "ReqUserLogin", NUVTRADE_CALL_NOT_CONNECTED},
        {NUVTRADE_REQUEST_INSTRUMENTS, "ReqQryInstrument", NUVTRADE_CALL_TOO_MANY_IN_FLIGHT},
        {NUVTRADE_REQUEST_POSITIONS, "ReqQryInvestorPosition", NUVTRADE_CALL_OVER_RATE},
        {NUVTRADE_REQUEST_ACCOUNT, "ReqQryTradingAccount", NUVTRADE_CALL_NOT_CONNECTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        front->queueResult(c.operation, c.result);
        EXPECT_EQ(c.result, adapter->reqMiscellaneous(c.cmdCode, "8001,secret-pw"));
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), front->requestIDs());
    EXPECT_TRUE(host->entries().empty());  // no log line, event or message
}

TEST_F(MiscRequestsTest, RefusedAfterStop) {
    stopAdapter();
    host->clear();
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->reqMiscellaneous(NUVTRADE_REQUEST_ACCOUNT, ""));
    EXPECT_TRUE(front->accountQueries().empty());
}

}  // namespace
