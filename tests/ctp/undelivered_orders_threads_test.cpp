// Order requests the client accepted and could not see through a lost link
// are answered by the client itself with a network error: held for the order
// rate (never sent) at once, written into a link that died before the
// front's answer came once the next session's replay shows the front does
// not have them. Nothing held is sent into the next session.
#include "link_breaker.h"
#include "tcp_peers.h"

using namespace simtest;

namespace {

// Both are negative, while the front's results in these tests are zero or above, so the sign alone
// tells who answered.
constexpr int kNotSent = -1;  // the client's error numbers for the two cases
constexpr int kNoAnswer = -2;
// The bytes are escaped so that the comparison does not depend on the encoding this source is
// saved in.
const std::string kNotSentText =
    "\xcd\xf8\xc2\xe7\xc1\xac\xbd\xd3\xb6\xcf\xbf\xaa\xa3\xac\xc7\xeb\xc7\xf3"
    "\xce\xb4\xb7\xa2\xb3\xf6";  // 网络连接断开，请求未发出 in GBK
const std::string kNoAnswerText =
    "\xcd\xf8\xc2\xe7\xc1\xac\xbd\xd3\xb6\xcf\xbf\xaa\xa3\xac\xc7\xeb\xc7\xf3"
    "\xce\xb4\xbb\xf1\xd3\xa6\xb4\xf0";  // 网络连接断开，请求未获应答

// Reads the OrderRef from an insert, a cancel request or a cancel notice, and gives an empty
// string for any other body.
std::string refOf(const Call& c) {
    if (auto* in = std::get_if<CThostFtdcInputOrderField>(&c.body)) return in->OrderRef;
    if (auto* action = std::get_if<CThostFtdcInputOrderActionField>(&c.body)) return action->OrderRef;
    if (auto* action = std::get_if<CThostFtdcOrderActionField>(&c.body)) return action->OrderRef;
    return "";
}

// The refs and request numbers of the calls of `name` that carry `errorId`.
std::vector<std::pair<std::string, int>> failures(Client& client, const std::string& name, int errorId) {
    std::vector<std::pair<std::string, int>> found;
    // The calls are visited in the order recorded, so comparing the result with a list checks the
    // order of the answers too.
    for (const Call& c : client.spi.calls(name))
        if (c.hasInfo && c.info.ErrorID == errorId) found.emplace_back(refOf(c), c.requestId);
    return found;
}

// A name that never occurs gives calls.size(). In a "comes first" check a missing first callback
// therefore fails, as no index is larger.
size_t indexOf(const std::vector<Call>& calls, const std::string& name) {
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].name == name) return i;
    return calls.size();
}

TEST(UndeliveredOrders, OrdersHeldForTheRateAreAnsweredAsNotSentAndNeverReachTheNextSession) {
    ServedFront front("order_rate=6&reconnect_ms=500");
    LinkBreaker breaker(front.port);
    Client client(tcpAddress(breaker.port()));
    client.open("8001");
    advanceToNextSecond();
    // Each insert takes the next request number, so order n has firstId + n - 1; order 7, the
    // first one held, has firstId + 6.
    int firstId = client.requestId + 1;
    for (int ref = 1; ref <= 10; ++ref)
        ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, std::to_string(ref))), 0);
    client.barrier();  // the six orders of this second are answered
    // Two notices for each of the six orders sent. Exactly 12 shows that orders 7 to 10 are still
    // held when the link is cut.
    ASSERT_EQ(client.spi.count("OnRtnOrder"), 12u);
    breaker.cut();
    // Each held order is answered twice, by OnRspOrderInsert and by OnErrRtnOrderInsert.
    ASSERT_TRUE(client.spi.waitCount("OnErrRtnOrderInsert", 4));

    std::vector<std::pair<std::string, int>> held;
    for (int ref = 7; ref <= 10; ++ref) held.emplace_back(std::to_string(ref), firstId + ref - 1);
    EXPECT_EQ(failures(client, "OnRspOrderInsert", kNotSent), held) << "the held ones, in the order placed";
    auto notices = failures(client, "OnErrRtnOrderInsert", kNotSent);
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0].first, "7");
    auto calls = client.spi.calls();
    EXPECT_LT(indexOf(calls, "OnFrontDisconnected"), indexOf(calls, "OnRspOrderInsert")) << "the loss comes first";
    for (const Call& c : client.spi.calls("OnRspOrderInsert")) EXPECT_EQ(std::string(c.info.ErrorMsg), kNotSentText);
    EXPECT_EQ(client.spi.count("OnRspOrderInsert"), 4u) << "the answered orders get no network error";

    testClock().advance(500);
    ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", 2));
    // Leaves only the second session's notices to be read below.
    client.spi.clear();
    client.open("8001");  // RESTART: the day's notices again
    // A new second opens a new allowance of six. Had the client kept the four held orders, they
    // would go out now and show up among the refs.
    advanceToNextSecond();
    client.barrier();
    // An order brings more than one notice, so a set reduces them to one ref each.
    std::set<std::string> refs;
    for (const auto& o : client.spi.records<CThostFtdcOrderField>("OnRtnOrder")) refs.insert(o.OrderRef);
    EXPECT_EQ(refs, (std::set<std::string>{"1", "2", "3", "4", "5", "6"})) << "nothing held went to the new session";
}

TEST(UndeliveredOrders, RequestsWrittenIntoASilentlyDeadLinkAreAnsweredOnceTheReplayShowsThemAbsent) {
    ServedFront front("order_rate=100&reconnect_ms=100");
    LinkBreaker breaker(front.port);
    Client client(tcpAddress(breaker.port()));
    client.open("8001");
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "1")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", 2));
    auto resting = client.spi.last<CThostFtdcOrderField>("OnRtnOrder");
    breaker.freeze();
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "2")), 0);
    int insertId = client.requestId;
    CThostFtdcInputOrderActionField cancel = {};
    cancel.FrontID = resting.FrontID;
    cancel.SessionID = resting.SessionID;
    put(cancel.OrderRef, "1");
    put(cancel.InstrumentID, "m2505");
    cancel.ActionFlag = THOST_FTDC_AF_Delete;
    ASSERT_EQ(client.action(cancel), 0);
    int actionId = client.requestId;

    // Nothing heard for three intervals; frames already on their way when it
    // froze may still arrive and restart the silence, so move on again.
    for (int i = 0; i < 5 && client.spi.count("OnFrontDisconnected") == 0; ++i) {
        testClock().advance(3 * front.options.heartbeatMs);
        for (int j = 0; j < 250 && client.spi.count("OnFrontDisconnected") == 0; ++j)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1));
    EXPECT_EQ(client.spi.calls("OnFrontDisconnected").at(0).reason, 0x2001);
    testClock().advance(100);
    ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", 2));
    client.barrier();  // the link's loss and the connection are all told
    EXPECT_EQ(failures(client, "OnRspOrderInsert", kNoAnswer).size(), 0u) << "open until the client knows";
    EXPECT_EQ(failures(client, "OnRspOrderAction", kNoAnswer).size(), 0u);
    // The frozen connection is still open at the front: the login ends it.
    client.spi.clear();
    client.open("8001");
    ASSERT_TRUE(client.spi.waitCount("OnErrRtnOrderAction", 1));
    auto calls = client.spi.calls();
    EXPECT_LT(indexOf(calls, "OnRspUserLogin"), indexOf(calls, "OnErrRtnOrderAction")) << "after the replay";
    EXPECT_EQ(failures(client, "OnRspOrderInsert", kNoAnswer),
              (std::vector<std::pair<std::string, int>>{{"2", insertId}}));
    EXPECT_EQ(failures(client, "OnErrRtnOrderInsert", kNoAnswer).size(), 1u);
    EXPECT_EQ(failures(client, "OnRspOrderAction", kNoAnswer),
              (std::vector<std::pair<std::string, int>>{{"1", actionId}}));
    auto actionNotice = client.spi.records<CThostFtdcOrderActionField>("OnErrRtnOrderAction");
    ASSERT_EQ(actionNotice.size(), 1u);
    EXPECT_EQ(actionNotice[0].ActionFlag, THOST_FTDC_AF_Delete) << "a cancel stays a cancel for the host";
    EXPECT_EQ(actionNotice[0].SessionID, resting.SessionID);
    EXPECT_EQ(std::string(actionNotice[0].StatusMsg), kNoAnswerText);
    EXPECT_EQ(std::string(client.spi.calls("OnRspOrderAction").at(0).info.ErrorMsg), kNoAnswerText);
}

TEST(UndeliveredOrders, RequestsTheFrontAnsweredAreNotFailedWhenTheLinkGoes) {
    ServedFront front("order_rate=100&reconnect_ms=500&allow_modify=1");
    LinkBreaker breaker(front.port);
    Client client(tcpAddress(breaker.port()));
    client.open("8001");
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 1, "1")), 0);  // fills
    ASSERT_EQ(client.insert(limitOrder("xx9999", '0', '0', 1, 1, "2")), 0);    // refused by the front
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "3")), 0);  // rests, modified, cancelled
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", 5));
    auto resting = client.spi.last<CThostFtdcOrderField>("OnRtnOrder");
    for (double price : {2689.0, 0.0}) {  // a new price, then none (the price is kept)
        CThostFtdcInputOrderActionField modify = {};
        put(modify.ExchangeID, resting.ExchangeID);
        put(modify.OrderSysID, resting.OrderSysID);
        modify.ActionFlag = THOST_FTDC_AF_Modify;
        modify.LimitPrice = price;
        ASSERT_EQ(client.action(modify), 0);
    }
    CThostFtdcInputOrderActionField cancel = {};
    put(cancel.ExchangeID, resting.ExchangeID);
    put(cancel.OrderSysID, resting.OrderSysID);
    cancel.ActionFlag = THOST_FTDC_AF_Delete;
    ASSERT_EQ(client.action(cancel), 0);
    client.barrier();
    breaker.cut();
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1));
    testClock().advance(500);
    ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", 2));
    for (const char* name : {"OnRspOrderInsert", "OnErrRtnOrderInsert", "OnRspOrderAction", "OnErrRtnOrderAction"})
        for (const Call& c : client.spi.calls(name)) EXPECT_GE(c.info.ErrorID, 0) << name << " " << refOf(c);
    EXPECT_EQ(client.spi.count("OnRspOrderInsert"), 1u) << "only the front's refusal";
}

}  // namespace
