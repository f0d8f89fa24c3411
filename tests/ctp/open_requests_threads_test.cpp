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

// Order "1" reaches the front but its answers do not come back; order "2"
// never reaches it; then the link is cut. A session of the same investor
// straight to the front sees the front take "1".
void loseTheAnswers(Client& client, LinkBreaker& breaker, Client& watcher) {
    breaker.deafen();
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "1")), 0);
    ASSERT_TRUE(watcher.spi.waitCount("OnRtnOrder", 2)) << "the front took it";
    breaker.freeze();
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "2")), 0);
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
        EXPECT_TRUE(refsSeen(client).empty());
        client.open("8001");
        EXPECT_EQ(refsSeen(client), (std::set<std::string>{"1"})) << "the front's record of it, as usual";
        EXPECT_EQ(failures(client, kNoAnswer), (std::vector<std::pair<std::string, std::string>>{{"2", kNoAnswerText}}))
            << "the one the front does not have, once";
        EXPECT_EQ(client.spi.count("OnErrRtnOrderInsert"), 1u);
        // Later notices of the order the front took still come, in every mode.
        CThostFtdcInputOrderActionField cancel = {};
        auto resting = client.spi.records<CThostFtdcOrderField>("OnRtnOrder").back();
        cancel.FrontID = resting.FrontID;
        cancel.SessionID = resting.SessionID;
        put(cancel.OrderRef, "1");
        put(cancel.InstrumentID, "m2505");
        cancel.ActionFlag = THOST_FTDC_AF_Delete;
        ASSERT_EQ(client.action(cancel), 0);
        ASSERT_TRUE(client.spi.waitUntil([](const std::vector<Call>& calls) {
            for (const Call& c : calls)
                if (auto* o = std::get_if<CThostFtdcOrderField>(&c.body);
                    o && o->OrderStatus == THOST_FTDC_OST_Canceled)
                    return true;
            return false;
        }));
    }
}

TEST(OpenRequests, ASessionThatEndsBeforeTheClientKnowsAnswersAtReleaseThatTheFrontMayHaveThem) {
    ServedFront front("order_rate=2&reconnect_ms=100");
    LinkBreaker breaker(front.port);
    Client watcher(front.address(), "", THOST_TERT_QUICK);
    watcher.open("8001");
    Client client(tcpAddress(breaker.port()));
    client.open("8001");
    advanceToNextSecond();
    loseTheAnswers(client, breaker, watcher);
    testClock().advance(100);
    ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", 2));
    client.open("8001");  // "1" and "2" settled by the replay
    advanceToNextSecond();
    breaker.freeze();
    for (const char* ref : {"3", "4", "5"})  // two a second: "5" is held
        ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, ref)), 0);
    size_t before = client.spi.count("OnRspOrderInsert");
    client.release();

    EXPECT_EQ(client.spi.count("OnRspOrderInsert"), before + 3) << "each open request answered, within Release";
    EXPECT_EQ(failures(client, kNoAnswer), (std::vector<std::pair<std::string, std::string>>{
                                               {"2", kNoAnswerText}, {"3", kMayHaveItText}, {"4", kMayHaveItText}}));
    auto held = failures(client, kNotSent);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].first, "5") << "held, never sent: as before";
}

}  // namespace
