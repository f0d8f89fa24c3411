// An order written to a link that is lost before its answer stays open
// until the client knows its fate: the next session's replay of the private
// flow gives the front's record of it as usual (in every replay mode), or
// shows the front does not have it (then the -2 answer); a session that
// ends first answers it at Release, saying that the front may have it.
#include "link_breaker.h"
#include "tcp_peers.h"

using namespace simtest;

namespace {

constexpr int kNotSent = -1, kNoAnswer = -2;
const std::string kNoAnswerText =
    "\xcd\xf8\xc2\xe7\xc1\xac\xbd\xd3\xb6\xcf\xbf\xaa\xa3\xac\xc7\xeb\xc7\xf3"
    "\xce\xb4\xbb\xf1\xd3\xa6\xb4\xf0";  // 网络连接断开，请求未获应答 in GBK
const std::string kMayHaveItText =
    "\xbb\xe1\xbb\xb0\xbd\xe1\xca\xf8\xa3\xac\xc7\xeb\xc7\xf3\xce\xb4\xbb\xf1\xd3\xa6\xb4\xf0\xa3\xac"
    "\xc7\xb0\xd6\xc3\xbf\xc9\xc4\xdc\xd2\xd1\xca\xdc\xc0\xed";  // 会话结束，请求未获应答，前置可能已受理

// The insert answers carrying `errorId`, as (reference, text).
std::vector<std::pair<std::string, std::string>> failures(Client& client, int errorId) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const Call& c : client.spi.calls("OnRspOrderInsert"))
        if (c.hasInfo && c.info.ErrorID == errorId)
            found.emplace_back(std::get<CThostFtdcInputOrderField>(c.body).OrderRef, c.info.ErrorMsg);
    return found;
}

std::set<std::string> refsSeen(Client& client) {
    std::set<std::string> refs;
    for (const auto& o : client.spi.records<CThostFtdcOrderField>("OnRtnOrder")) refs.insert(o.OrderRef);
    return refs;
}

CThostFtdcInputOrderActionField cancelOf(const CThostFtdcOrderField& order) {
    CThostFtdcInputOrderActionField cancel = {};
    cancel.FrontID = order.FrontID;
    cancel.SessionID = order.SessionID;
    put(cancel.OrderRef, order.OrderRef);
    put(cancel.InstrumentID, "m2505");
    cancel.ActionFlag = THOST_FTDC_AF_Delete;
    return cancel;
}

bool cancelledIn(const std::vector<Call>& calls, const std::string& ref) {
    for (const Call& c : calls)
        if (auto* o = std::get_if<CThostFtdcOrderField>(&c.body);
            o && o->OrderRef == ref && o->OrderStatus == THOST_FTDC_OST_Canceled)
            return true;
    return false;
}

// Order "1" rests, answered. Then order "2" and the cancel of "1" reach the
// front but their answers do not come back; order "3" never reaches it;
// then the link is cut. A session of the same investor straight to the
// front sees the front take "2" and the cancel.
void loseTheAnswers(Client& client, LinkBreaker& breaker, Client& watcher) {
    advanceToNextSecond();  // three order requests in this second, one in the next
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "1")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", 2));
    breaker.deafen();
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "2")), 0);
    ASSERT_EQ(client.action(cancelOf(client.spi.last<CThostFtdcOrderField>("OnRtnOrder"))), 0);
    ASSERT_TRUE(watcher.spi.waitCount("OnRtnOrder", 5)) << "the front took them";
    breaker.freeze();
    advanceToNextSecond();
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "3")), 0);
    breaker.cut();
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1));
}

TEST(OpenRequests, TheNextReplayShowsWhatTheFrontTookAndFailsOnlyWhatItDoesNotHave) {
    for (THOST_TE_RESUME_TYPE mode : {THOST_TERT_RESTART, THOST_TERT_RESUME, THOST_TERT_QUICK}) {
        SCOPED_TRACE(mode);
        ServedFront front("order_rate=100&reconnect_ms=100");
        LinkBreaker breaker(front.port);
        Client watcher(front.address(), "", THOST_TERT_QUICK);
        watcher.open("8001");
        Client client(tcpAddress(breaker.port()), "", mode);
        client.open("8001");
        loseTheAnswers(client, breaker, watcher);
        testClock().advance(100);
        ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", 2));  // told after the loss and its answers
        EXPECT_TRUE(failures(client, kNoAnswer).empty()) << "open while the client cannot know";
        EXPECT_EQ(refsSeen(client), (std::set<std::string>{"1"}));
        client.spi.clear();
        client.open("8001");
        EXPECT_TRUE(refsSeen(client).count("2")) << "the front's record of the insert, as usual";
        EXPECT_TRUE(cancelledIn(client.spi.calls("OnRtnOrder"), "1")) << "and of the cancel";
        for (const Call& c : client.spi.calls("OnRspOrderAction")) EXPECT_GE(c.info.ErrorID, 0);
        EXPECT_EQ(failures(client, kNoAnswer), (std::vector<std::pair<std::string, std::string>>{{"3", kNoAnswerText}}))
            << "the one the front does not have, once";
        EXPECT_EQ(client.spi.count("OnErrRtnOrderInsert"), 1u);
        // Later notices of the order the front took still come, in every mode.
        CThostFtdcOrderField taken = {};
        for (const auto& o : client.spi.records<CThostFtdcOrderField>("OnRtnOrder"))
            if (std::string(o.OrderRef) == "2") taken = o;
        ASSERT_EQ(client.action(cancelOf(taken)), 0);
        ASSERT_TRUE(client.spi.waitUntil([](const std::vector<Call>& calls) { return cancelledIn(calls, "2"); }));
    }
}

TEST(OpenRequests, ASessionThatEndsBeforeTheClientKnowsAnswersAtReleaseThatTheFrontMayHaveThem) {
    ServedFront front("order_rate=3&reconnect_ms=100");
    LinkBreaker breaker(front.port);
    Client watcher(front.address(), "", THOST_TERT_QUICK);
    watcher.open("8001");
    Client client(tcpAddress(breaker.port()));
    client.open("8001");
    loseTheAnswers(client, breaker, watcher);
    testClock().advance(100);
    ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", 2));
    client.open("8001");  // "2" and "3" settled by the replay
    advanceToNextSecond();
    breaker.freeze();
    for (const char* ref : {"4", "5", "6", "7"})  // three a second: "7" is held
        ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, ref)), 0);
    size_t before = client.spi.count("OnRspOrderInsert");
    client.release();

    EXPECT_EQ(client.spi.count("OnRspOrderInsert"), before + 4) << "each open request answered, within Release";
    EXPECT_EQ(failures(client, kNoAnswer),
              (std::vector<std::pair<std::string, std::string>>{
                  {"3", kNoAnswerText}, {"4", kMayHaveItText}, {"5", kMayHaveItText}, {"6", kMayHaveItText}}));
    auto held = failures(client, kNotSent);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].first, "7") << "held, never sent: as before";
}

}  // namespace
