// Connection, login, settlement statement and confirmation through the API.
#include "support/sim_harness.h"

#include <set>

using namespace simtest;

namespace {

// Error texts arrive in GBK. Spelling out the bytes keeps the comparison independent of the
// encoding of this source file.
const std::string kInvalidLoginText = "CTP:\xb2\xbb\xba\xcf\xb7\xa8\xb5\xc4\xb5\xc7\xc2\xbc";  // CTP:不合法的登录

TEST(Session, ConnectsAfterInitAndAcceptsTheDemoLogin) {
    Client client(testAddress());
    // The trading day is empty until a login is accepted, and is checked again after it below.
    EXPECT_STREQ(client.api->GetTradingDay(), "");
    ASSERT_EQ(client.login("8001", passwordOf("8001")), 0);
    auto answers = client.spi.calls("OnRspUserLogin");
    ASSERT_EQ(answers.size(), 1u);
    const Call& answer = answers[0];
    EXPECT_TRUE(answer.hasInfo);
    EXPECT_EQ(answer.info.ErrorID, 0);
    EXPECT_EQ(answer.requestId, client.requestId);
    EXPECT_TRUE(answer.isLast);
    const auto& r = std::get<CThostFtdcRspUserLoginField>(answer.body);
    EXPECT_STREQ(r.TradingDay, "20250106");
    EXPECT_STREQ(r.BrokerID, "9999");
    EXPECT_STREQ(r.UserID, "8001");
    EXPECT_EQ(r.FrontID, 1);
    EXPECT_LT(r.SessionID, 0) << "real fronts hand out negative session numbers";
    // The investor has placed no order yet, so the highest reference used is 0.
    EXPECT_STREQ(r.MaxOrderRef, "0");
    EXPECT_EQ(std::strlen(r.LoginTime), 8u);
    EXPECT_STREQ(client.api->GetTradingDay(), "20250106");
}

TEST(Session, EachSessionGetsItsOwnSessionId) {
    // Both clients use one address and so meet the same front: the front number must agree while
    // the session numbers differ.
    std::string address = testAddress();
    Client first(address), second(address);
    first.open("8001");
    second.open("8001");
    auto a = std::get<CThostFtdcRspUserLoginField>(first.spi.calls("OnRspUserLogin")[0].body);
    auto b = std::get<CThostFtdcRspUserLoginField>(second.spi.calls("OnRspUserLogin")[0].body);
    EXPECT_NE(a.SessionID, b.SessionID);
    EXPECT_EQ(a.FrontID, b.FrontID);
}

// Wrong password, unknown user, wrong broker and empty fields all get the same error and text, so
// the answer does not reveal which part was wrong.
TEST(Session, RefusesABadLoginWithErrorThreeAndItsText) {
    static const struct {
        const char *broker, *user;
        bool rightPassword;
    } cases[] = {
        {"9999", "8001", false},  // wrong password
        {"9999", "7777", true},   // unknown user
        {"1234", "8001", true},   // wrong broker
        {"", "", false},          // nothing at all
    };
    Client client(testAddress());
    for (const auto& c : cases) {
        // Without this the single-answer check would fail on the second case, since one client
        // makes all the attempts.
        client.spi.clear();
        std::string password = c.rightPassword ? passwordOf("8001") : "not-it";
        ASSERT_EQ(client.login(c.user, password, c.broker), 0);
        auto answers = client.spi.calls("OnRspUserLogin");
        ASSERT_EQ(answers.size(), 1u) << c.user;
        EXPECT_EQ(answers[0].info.ErrorID, 3) << c.broker << "/" << c.user;
        EXPECT_EQ(std::string(answers[0].info.ErrorMsg), kInvalidLoginText);
        EXPECT_TRUE(answers[0].isLast);
    }
    EXPECT_STREQ(client.api->GetTradingDay(), "");
}

TEST(Session, AnInvestorWithAnAppIdMustAuthenticateBeforeItsLogin) {
    const AuthData demo = authOf("8001");
    ASSERT_FALSE(demo.appId.empty()) << "the demo investor requires authentication";
    // The last two numbers are the errors expected from authentication and from the login after
    // it. A bad code or app id gives 63 and then 64. The investor without an app id authenticates
    // with empty values and gets 0, yet that does not open the login of 8001, which still gets 64.
    static const struct {
        const char* what;
        bool authenticate;
        std::string appId, authCode, user;
        int authError, loginError;
    } cases[] = {
        {"accepted", true, demo.appId, demo.authCode, "8001", 0, 0},
        {"wrong auth code", true, demo.appId, demo.authCode.substr(1) + "x", "8001", 63, 64},
        {"unknown app id", true, "someone_else_1.0", demo.authCode, "8001", 63, 64},
        {"another investor's authentication", true, "", "", "8002", 0, 64},
        {"none sent", false, "", "", "", 0, 64},
    };
    for (const auto& c : cases) {
        // A fresh client per case, because an authentication accepted earlier on the same
        // connection would let the later logins through.
        Client client(testAddress());
        if (c.authenticate) {
            ASSERT_EQ(client.authenticate(c.user, {c.appId, c.authCode}), 0);
            auto answers = client.spi.calls("OnRspAuthenticate");
            ASSERT_EQ(answers.size(), 1u) << c.what;
            EXPECT_EQ(answers[0].info.ErrorID, c.authError) << c.what;
            const auto& r = std::get<CThostFtdcRspAuthenticateField>(answers[0].body);
            // The answer repeats the user and app id that were sent, even when it refuses them.
            EXPECT_EQ(std::string(r.UserID), c.user) << c.what;
            EXPECT_EQ(std::string(r.AppID), c.appId) << c.what;
            if (c.authError == 63) {
                EXPECT_EQ(std::string(answers[0].info.ErrorMsg),
                          "CTP:\xbf\xcd\xbb\xa7\xb6\xcb\xc8\xcf\xd6\xa4\xca\xa7\xb0\xdc");  // CTP:客户端认证失败
            }
        }
        // login() would authenticate first and hide the difference between the cases; loginOnly()
        // sends just the login.
        ASSERT_EQ(client.loginOnly("8001", passwordOf("8001")), 0);
        auto logins = client.spi.calls("OnRspUserLogin");
        ASSERT_EQ(logins.size(), 1u) << c.what;
        EXPECT_EQ(logins[0].info.ErrorID, c.loginError) << c.what;
        if (c.loginError == 64) {
            EXPECT_EQ(std::string(logins[0].info.ErrorMsg),
                      "CTP:\xbf\xcd\xbb\xa7\xb6\xcb\xce\xb4\xc8\xcf\xd6\xa4");  // CTP:客户端未认证
        }
    }
}

// The counterpart to the test above, resting on 8002 having no app id, which is asserted first so
// that a change in the demo data shows up here.
TEST(Session, AnInvestorWithoutAnAppIdLogsInWithoutAuthenticating) {
    ASSERT_TRUE(authOf("8002").appId.empty());
    Client client(testAddress());
    ASSERT_EQ(client.loginOnly("8002", passwordOf("8002")), 0);
    EXPECT_EQ(client.spi.calls("OnRspUserLogin").at(0).info.ErrorID, 0);
}

// The first client authenticates before the second tries to log in as the same investor at the
// same front, so the connection is all that sets them apart. The first then logs in, unharmed by
// the other's refusal.
TEST(Session, AuthenticationHoldsForItsConnectionOnly) {
    std::string address = testAddress();
    Client first(address), second(address);
    ASSERT_EQ(first.authenticate("8001", authOf("8001")), 0);
    ASSERT_EQ(second.loginOnly("8001", passwordOf("8001")), 0);
    EXPECT_EQ(second.spi.calls("OnRspUserLogin").at(0).info.ErrorID, 64);
    ASSERT_EQ(first.loginOnly("8001", passwordOf("8001")), 0);
    EXPECT_EQ(first.spi.calls("OnRspUserLogin").at(0).info.ErrorID, 0);
}

TEST(Session, SendsTheSettlementStatementInGbkChunks) {
    // The setting limits each piece of the statement to 100 bytes, small enough that the demo
    // statement needs several answers.
    Client client(testAddress("settlement_chunk=100"));
    client.open("8001");
    CThostFtdcQrySettlementInfoField q = {};
    put(q.BrokerID, "9999");
    put(q.InvestorID, "8001");
    int id = client.nextQueryId();
    ASSERT_EQ(client.api->ReqQrySettlementInfo(&q, id), 0);
    client.waitAnswer("OnRspQrySettlementInfo", id);
    auto calls = client.spi.calls("OnRspQrySettlementInfo");
    ASSERT_GT(calls.size(), 2u);
    std::string text;
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto& r = std::get<CThostFtdcSettlementInfoField>(calls[i].body);
        // Pieces are numbered from 1 and the last one alone is marked last. With three answers the
        // numbers are 1, 2, 3 and the marks false, false, true.
        EXPECT_EQ(calls[i].isLast, i + 1 == calls.size());
        EXPECT_EQ(r.SequenceNo, int(i) + 1);
        EXPECT_STREQ(r.InvestorID, "8001");
        EXPECT_LE(std::strlen(r.Content), 100u);
        // The pieces are joined before searching, since a heading or an instrument name may be
        // split between two of them.
        text += r.Content;
    }
    // 交易结算单 in GBK, and the carried-over cu2501 position.
    EXPECT_NE(text.find("\xbd\xbb\xd2\xd7\xbd\xe1\xcb\xe3\xb5\xa5"), std::string::npos);
    EXPECT_NE(text.find("cu2501"), std::string::npos);
}

TEST(Session, OrdersBeforeTheConfirmationGetErrorFortyTwo) {
    Client client(testAddress());
    // open() would confirm the settlement as well, so the test logs in by itself and sets the
    // investor for insert() by hand.
    client.investor = "8001";
    ASSERT_EQ(client.login("8001", passwordOf("8001")), 0);
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2700, 1, "1")), 0);
    // A refused order brings both a response and an error notice. The wait is for the notice,
    // after which the response is expected to be there already.
    ASSERT_TRUE(client.spi.waitCount("OnErrRtnOrderInsert", 1));
    auto rsp = client.spi.calls("OnRspOrderInsert");
    ASSERT_EQ(rsp.size(), 1u);
    EXPECT_EQ(rsp[0].info.ErrorID, 42);
    EXPECT_EQ(std::string(rsp[0].info.ErrorMsg), "CTP:\xbd\xe1\xcb\xe3\xbd\xe1\xb9\xfb\xce\xb4\xc8\xb7\xc8\xcf");
    client.confirm();
    auto confirm = client.spi.records<CThostFtdcSettlementInfoConfirmField>("OnRspSettlementInfoConfirm");
    ASSERT_EQ(confirm.size(), 1u);
    EXPECT_STREQ(confirm[0].ConfirmDate, "20250106");
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2700, 1, "2")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", 2));
    // Still the one response from the refusal: the accepted order is reported by its two order
    // notices and gets no response.
    EXPECT_EQ(client.spi.count("OnRspOrderInsert"), 1u);
}

TEST(Session, ANetworkedFrontIsRefusedAndRetriedLikeAnUnreachableOne) {
    // The final false lets the constructor return without a connection, which this client will not
    // get.
    Client client("tcp://127.0.0.1:41205", "", THOST_TERT_RESTART, false);
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1));
    EXPECT_EQ(client.spi.calls("OnFrontDisconnected")[0].reason, 0x1001);
    CThostFtdcReqUserLoginField login = {};
    // With no link the call itself returns -1, so no answer will follow.
    EXPECT_EQ(client.api->ReqUserLogin(&login, 1), -1);
    // The client's retry runs on the test clock, so a second attempt comes when that is moved on
    // by the interval of 3000 ms.
    testClock().advance(3000);
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 2)) << "the client tries again";
    EXPECT_EQ(client.spi.count("OnFrontConnected"), 0u);
}

// Init() is not called, so there is no connection and both a query and an order are refused by the
// return value.
TEST(Session, RequestsBeforeInitAreNotConnected) {
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi(freshFolder().c_str());
    CThostFtdcQryTradingAccountField q = {};
    CThostFtdcInputOrderField o = {};
    EXPECT_EQ(api->ReqQryTradingAccount(&q, 1), -1);
    EXPECT_EQ(api->ReqOrderInsert(&o, 2), -1);
    api->Release();
}

TEST(Session, ABadSimAddressIsReportedAsADisconnection) {
    // A setting neither the front nor the client knows, and a client setting with a bad value.
    for (const char* settings : {"no_such_setting=1", "wait=fast", "delivery=elsewhere"}) {
        Client client(testAddress(settings), "", THOST_TERT_RESTART, false);
        ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1)) << settings;
        EXPECT_EQ(client.spi.count("OnFrontConnected"), 0u) << settings;
    }
}

// The query is sent and answered, unlike one without a connection: the refusal comes in the
// callback as error 6, with no account record attached.
TEST(Session, QueriesBeforeLoginAnswerNotLoggedIn) {
    Client client(testAddress());
    client.investor = "8001";
    auto account = client.account();
    auto calls = client.spi.calls("OnRspQryTradingAccount");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].info.ErrorID, 6);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(calls[0].body));
    (void)account;
}

}  // namespace
