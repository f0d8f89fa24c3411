// The private flow checked as a sequenced session, in the manner of a FIX
// engine's acceptance suite: a gap, a sequence too high, a resume point
// ahead of the front, a duplicate session identity. Each notice number
// reaches the spi once and in order; what is missing is asked for again
// after the last number given; a point the front never reached starts the
// front's day from its start.
#include "flow_sequencer.h"
#include "simfront/registry.h"
#include "tcp_peers.h"
#include "wire/frame_reader.h"

#include <algorithm>

using namespace simtest;

namespace {

using nuvtrade::FlowSequencer;

// One step of a script: a login (resuming after `value`), a replay's start
// mark (after `value`), a notice numbered `value`, or a replay's end mark
// (the front at `value`).
struct Step {
    char what;  // 'L' login, 'S' start, 'N' notice, 'E' end
    int value;
};

struct Heard {
    std::vector<int> given;
    std::vector<int> resubscribedAfter;
    int lines = 0;
    int wholeEnds = 0;
};

Heard play(const std::vector<Step>& script) {
    FlowSequencer sequencer;
    Heard heard;
    for (const Step& step : script) {
        FlowSequencer::Outcome outcome;
        switch (step.what) {
        case 'L': sequencer.loggedIn(step.value); continue;
        case 'S': outcome = sequencer.replayStarts(step.value); break;
        case 'E':
            outcome = sequencer.replayEnds(step.value);
            heard.wholeEnds += outcome.whole;
            break;
        default:
            outcome = sequencer.notice(step.value);
            if (outcome.verdict == FlowSequencer::Verdict::Give) heard.given.push_back(step.value);
        }
        if (outcome.resubscribe) heard.resubscribedAfter.push_back(outcome.resubscribeAfter);
        heard.lines += !outcome.line.empty();
    }
    return heard;
}

TEST(FlowSequence, EachNumberIsGivenOnceAndInOrderAndAGapIsAskedForAgain) {
    const struct {
        const char* what;
        std::vector<Step> script;
        std::vector<int> given, resubscribedAfter;
        int lines, wholeEnds;
    } cases[] = {
        {"in order", {{'L', 0}, {'S', 0}, {'N', 1}, {'N', 2}, {'E', 2}, {'N', 3}}, {1, 2, 3}, {}, 0, 1},
        {"a gap live: asked for after the last given, filled by the replay, the live copies dropped",
         {{'L', 0},
          {'S', 0},
          {'N', 1},
          {'E', 1},
          {'N', 3},
          {'N', 4},
          {'S', 1},
          {'N', 2},
          {'N', 3},
          {'N', 4},
          {'E', 4},
          {'N', 5}},
         {1, 2, 3, 4, 5},
         {1},
         1,
         2},
        {"a gap inside the login's replay: one request, the replay's end is not whole",
         {{'L', 0}, {'S', 0}, {'N', 1}, {'N', 3}, {'N', 4}, {'E', 4}, {'S', 1}, {'N', 2}, {'N', 3}, {'N', 4}, {'E', 4}},
         {1, 2, 3, 4},
         {1},
         1,
         1},
        {"a sequence too high at the replay's end: the front is past what it gave",
         {{'L', 0}, {'S', 0}, {'N', 1}, {'E', 3}, {'S', 1}, {'N', 2}, {'N', 3}, {'E', 3}},
         {1, 2, 3},
         {1},
         1,
         1},
        {"a duplicate is dropped without a word",
         {{'L', 0}, {'S', 0}, {'N', 1}, {'N', 1}, {'N', 2}, {'E', 2}},
         {1, 2},
         {},
         0,
         1},
        {"a resume point ahead of the front: one line, the front's day from its start",
         {{'L', 9}, {'S', 0}, {'N', 1}, {'N', 2}, {'E', 2}},
         {1, 2},
         {},
         1,
         1},
        {"a resume point the front has: no line", {{'L', 2}, {'S', 2}, {'N', 3}, {'E', 3}}, {3}, {}, 0, 1},
        {"a front that marks no replay is taken as it numbers", {{'L', 0}, {'N', 5}, {'N', 7}}, {5, 7}, {}, 0, 0},
        {"a new login forgets what the last session owed",
         {{'L', 0}, {'S', 0}, {'N', 1}, {'N', 3}, {'L', 1}, {'S', 1}, {'N', 2}, {'N', 3}, {'E', 3}},
         {1, 2, 3},
         {1},
         1,
         1},
    };
    for (const auto& c : cases) {
        Heard heard = play(c.script);
        EXPECT_EQ(heard.given, c.given) << c.what;
        EXPECT_EQ(heard.resubscribedAfter, c.resubscribedAfter) << c.what;
        EXPECT_EQ(heard.lines, c.lines) << c.what;
        EXPECT_EQ(heard.wholeEnds, c.wholeEnds) << c.what;
    }
}

wire::Notice flowNotice(wire::NoticeKind kind, int sequence, const std::string& ref = "") {
    wire::Notice notice;
    notice.kind = kind;
    notice.flowSequence = sequence;
    if (kind == wire::NoticeKind::RtnOrder) {
        CThostFtdcOrderField order = {};
        put(order.OrderRef, ref);
        notice.body = order;
    }
    return notice;
}

// The requests of one kind among the frames a client wrote after its hello.
std::vector<wire::Request> requestsIn(const std::vector<uint8_t>& bytes, wire::RequestKind kind) {
    wire::FrameReader reader;
    reader.append(bytes.data(), bytes.size());
    std::vector<wire::Request> found;
    wire::Frame frame;
    while (reader.next(frame) == wire::FrameReader::Result::Frame) {
        wire::Request request{wire::RequestKind::UserLogin, 0, {}, {}};
        if (frame.kind == wire::FrameKind::Request && wire::decodeRequest(frame, request) && request.kind == kind)
            found.push_back(request);
    }
    return found;
}

TEST(FlowSequence, AClientThatMeetsAGapSaysSoAndAsksTheFrontAgainAfterTheLastNumberGiven) {
    using wire::NoticeKind;
    wire::Notice login;
    login.kind = NoticeKind::RspUserLogin;
    login.hasRspInfo = true;
    CThostFtdcRspUserLoginField record = {};
    put(record.TradingDay, "20250106");
    login.body = record;
    std::vector<uint8_t> script;
    for (const wire::Notice& n : {login, flowNotice(NoticeKind::FlowReplayStart, 0),
                                  flowNotice(NoticeKind::RtnOrder, 1, "1"), flowNotice(NoticeKind::RtnOrder, 2, "2"),
                                  flowNotice(NoticeKind::RtnOrder, 4, "4"), flowNotice(NoticeKind::FlowReplayEnd, 4)})
        wire::appendNotice(script, n);
    testing::internal::CaptureStderr();
    FakeFront fake(fakeHello(), script, false);
    Client client(tcpAddress(fake.port()));
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", 2));
    std::vector<wire::Request> again;
    for (size_t bytes = 1; again.empty() && bytes < 4096; bytes += 64)
        again = requestsIn(fake.waitReceived(bytes), wire::RequestKind::ResubscribePrivateFlow);
    client.release();
    std::string said = testing::internal::GetCapturedStderr();

    ASSERT_EQ(again.size(), 1u) << "one request for the gap";
    EXPECT_EQ(again[0].flow.mode, THOST_TERT_RESUME);
    EXPECT_EQ(again[0].flow.lastSequence, 2);
    EXPECT_STREQ(again[0].flow.tradingDay, "20250106");
    std::vector<std::string> refs;
    for (const auto& o : client.spi.records<CThostFtdcOrderField>("OnRtnOrder")) refs.push_back(o.OrderRef);
    EXPECT_EQ(refs, (std::vector<std::string>{"1", "2"})) << "nothing past the gap";
    EXPECT_NE(said.find("private flow: gap after notice 2"), std::string::npos) << said;
}

TEST(FlowSequence, AResumePointAheadOfTheFrontSaysSoOnceAndGivesTheFrontsDayFromItsStart) {
    // Two fronts of one trading day: a client's point from the busier one is
    // ahead of the other, as after a front that started its day afresh.
    std::string folder = freshFolder();
    const std::string busy = testAddress("order_rate=100"), fresh = testAddress("order_rate=99");
    {
        Client trader(busy);
        trader.open("8001");
        for (const char* ref : {"1", "2", "3"})
            ASSERT_EQ(trader.insert(limitOrder("m2505", '0', '0', 2690, 1, ref)), 0);
        Client reader(busy, folder, THOST_TERT_RESUME);
        reader.open("8001");
        ASSERT_TRUE(reader.spi.waitCount("OnRtnOrder", 6));
    }  // its point, 6, is in the file
    Client trader(fresh);
    trader.open("8001");
    ASSERT_EQ(trader.insert(limitOrder("m2505", '0', '0', 2690, 1, "7")), 0);
    ASSERT_TRUE(trader.spi.waitCount("OnRtnOrder", 2));

    testing::internal::CaptureStderr();
    Client client(fresh, folder, THOST_TERT_RESUME);
    client.open("8001");
    std::string said = testing::internal::GetCapturedStderr();
    std::vector<std::string> refs;
    for (const auto& o : client.spi.records<CThostFtdcOrderField>("OnRtnOrder")) refs.push_back(o.OrderRef);
    EXPECT_EQ(refs, (std::vector<std::string>{"7", "7"})) << "the front's two notices, none skipped";
    size_t lines = 0;
    for (size_t at = said.find("ahead of the front"); at != std::string::npos; at = said.find("ahead", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << said;
}

// A login that names an earlier session of its investor ends it at the
// front: what that session sends afterwards is not taken. A session of
// another investor, or the one logging in, is never ended that way.
TEST(FlowSequence, ALoginThatNamesADuplicateSessionIdentityEndsTheEarlierSession) {
    const struct {
        const char* what;
        std::string namedInvestor;  // whose session the login names
        bool ended;
    } cases[] = {
        {"an earlier session of the same investor", "8001", true},
        {"a session of another investor", "8002", false},
    };
    for (const auto& c : cases) {
        std::string address = testAddress("order_rate=100&allow_modify=1");
        Client earlier(address);
        earlier.open(c.namedInvestor);
        auto named = earlier.spi.last<CThostFtdcRspUserLoginField>("OnRspUserLogin");

        auto front = simfront::sharedFront(address, sharedTestClock());
        struct Sink : wire::NoticeSink {
            void deliver(const wire::Notice& n) override { kinds.push_back(n.kind); }
            std::vector<wire::NoticeKind> kinds;
        } sink;
        int connection = front->connect(&sink);
        front->handle(connection, {wire::RequestKind::Authenticate, 1, demoAuthentication("8001"), {}});
        CThostFtdcReqUserLoginField login = {};
        put(login.BrokerID, "9999");
        put(login.UserID, "8001");
        put(login.Password, passwordOf("8001"));
        wire::Request request{wire::RequestKind::UserLogin, 2, login, {}};
        request.flow.endedCount = 1;
        request.flow.ended[0] = {named.FrontID, named.SessionID};
        front->handle(connection, request);

        // The simulated front takes a request on the caller's thread: once
        // the call returns, whatever it made has been delivered.
        size_t before = earlier.spi.count("OnRtnOrder");
        sink.kinds.clear();
        ASSERT_EQ(earlier.insert(limitOrder("m2505", '0', '0', 2690, 1, "1")), 0);
        if (c.ended) {
            EXPECT_EQ(std::count(sink.kinds.begin(), sink.kinds.end(), wire::NoticeKind::RtnOrder), 0)
                << c.what << ": not taken, or the investor's new session would hear of it";
        } else {
            EXPECT_TRUE(earlier.spi.waitCount("OnRtnOrder", before + 2)) << c.what << ": still trading";
        }
        front->disconnect(connection);
    }
}

}  // namespace
