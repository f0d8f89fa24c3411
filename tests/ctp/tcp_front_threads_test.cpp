// The client over tcp:// against a front server on loopback: the same
// callbacks as the in-process front, loss and reconnection, heartbeats, and
// malformed frames refused on both sides.
#include "tcp_peers.h"

#include <functional>
#include <future>
#include <iomanip>
#include <set>
#include <sstream>

using namespace simtest;

namespace {

// One line per callback, without what differs between two fronts' sessions
// (session numbers, times): names, request numbers, results and the figures.
std::string summary(const Call& c) {
    std::ostringstream line;
    // Fixed notation with two decimals turns a price of 2702 into "2702.00", the text the session
    // test below searches for.
    line << std::fixed << std::setprecision(2);
    line << c.name << " id=" << c.requestId << " last=" << c.isLast;
    if (c.hasInfo) line << " error=" << c.info.ErrorID << " " << c.info.ErrorMsg;
    // get_if gives null unless the body holds that record, so at most one of these blocks adds to
    // the line. A callback with none of these bodies still keeps its name, request number and last
    // flag.
    if (auto* o = std::get_if<CThostFtdcOrderField>(&c.body))
        line << " ref=" << o->OrderRef << " status=" << o->OrderStatus << " traded=" << o->VolumeTraded
             << " sys=" << o->OrderSysID;
    if (auto* t = std::get_if<CThostFtdcTradeField>(&c.body)) line << " price=" << t->Price << " volume=" << t->Volume;
    if (auto* p = std::get_if<CThostFtdcInvestorPositionField>(&c.body))
        line << " " << p->InstrumentID << " dir=" << p->PosiDirection << " pos=" << p->Position;
    if (auto* a = std::get_if<CThostFtdcTradingAccountField>(&c.body))
        line << " balance=" << a->Balance << " available=" << a->Available;
    if (auto* l = std::get_if<CThostFtdcRspUserLoginField>(&c.body))
        line << " day=" << l->TradingDay << " front=" << l->FrontID;
    return line.str();
}

// Login, a filled order, a resting order cancelled, a refused order and the
// position and account queries; every callback summarised.
std::vector<std::string> playSession(const std::string& address, std::set<std::thread::id>& threads) {
    Client client(address);
    client.open("8001");
    EXPECT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 2, "1")), 0);
    EXPECT_TRUE(client.spi.waitCount("OnRtnTrade", 1));
    size_t before = client.spi.count("OnRtnOrder");
    EXPECT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "2")), 0);
    EXPECT_TRUE(client.spi.waitCount("OnRtnOrder", before + 2));
    auto resting = client.spi.last<CThostFtdcOrderField>("OnRtnOrder");
    CThostFtdcInputOrderActionField cancel = {};
    cancel.FrontID = resting.FrontID;
    cancel.SessionID = resting.SessionID;
    put(cancel.OrderRef, "2");
    put(cancel.InstrumentID, "m2505");
    cancel.ActionFlag = THOST_FTDC_AF_Delete;
    EXPECT_EQ(client.action(cancel), 0);
    EXPECT_EQ(client.insert(limitOrder("xx9999", '0', '0', 100, 1, "3")), 0);
    EXPECT_TRUE(client.spi.waitCount("OnErrRtnOrderInsert", 1));
    client.barrier();
    auto calls = client.spi.calls();
    client.positions();  // each query starts a fresh record
    for (const Call& c : client.spi.calls()) calls.push_back(c);
    client.account();
    for (const Call& c : client.spi.calls()) calls.push_back(c);
    std::vector<std::string> lines;
    for (const Call& c : calls) {
        lines.push_back(summary(c));
        threads.insert(c.thread);
    }
    return lines;
}

// Plays one script twice under equal settings and compares the two lists whole, so a missing,
// extra or moved callback fails the test as much as a wrong figure does.
TEST(TcpFront, ASessionGivesTheSameCallbacksAsTheInProcessFront) {
    const std::string settings = "order_rate=100";
    std::set<std::thread::id> simThreads, tcpThreads;
    std::vector<std::string> overSim = playSession(testAddress(settings), simThreads);
    // The served front builds its own engine, so the second run does not meet the orders of the
    // first.
    ServedFront front(settings);
    std::vector<std::string> overTcp = playSession(front.address(), tcpThreads);

    EXPECT_EQ(overTcp, overSim);
    // Equality alone would also hold for two empty or equally broken runs; the minimum length and
    // the fragments below rule that out.
    ASSERT_GE(overSim.size(), 12u);
    std::string all;
    for (const auto& line : overSim) all += line + "\n";
    for (const char* expected :
         {"OnRspAuthenticate id=1 last=1 error=0", "OnRspUserLogin id=2 last=1 error=0", "status=0 traded=2",
          "price=2702.00 volume=2", "status=5", "OnErrRtnOrderInsert", "OnRspQryTradingAccount"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in\n" << all;
    // This has to be an ASSERT: the next line dereferences begin(), which an empty set does not
    // allow.
    ASSERT_EQ(tcpThreads.size(), 1u) << "every callback on the client's one thread";
    EXPECT_NE(*tcpThreads.begin(), std::this_thread::get_id());
}

// The waiting policy changes how the client's thread waits, never what it
// delivers: each gives the session of the default, over either front; so
// does delivery on the reading thread.
TEST(TcpFront, EveryWaitingPolicyAndDeliveryGivesTheSameCallbacks) {
    const std::string settings = "order_rate=100";
    std::set<std::thread::id> threads;
    std::vector<std::string> reference = playSession(testAddress(settings), threads);
    ASSERT_GE(reference.size(), 12u);
    for (const char* wait : {"sleep", "adaptive", "spin"}) {
        std::string query = std::string("wait=") + wait;
        std::set<std::thread::id> simThreads, tcpThreads;
        // A front of its own for each policy: the same name with the policy beside it.
        EXPECT_EQ(playSession(testAddress(settings + "&name=" + wait + "&" + query), simThreads), reference) << wait;
        ServedFront front(settings);
        EXPECT_EQ(playSession(front.address() + "?" + query, tcpThreads), reference) << wait;
        EXPECT_EQ(tcpThreads.size(), 1u) << wait;
    }
    // Delivered on the reading thread, the same callbacks in the same order.
    ServedFront front(settings);
    std::set<std::thread::id> readerThreads;
    EXPECT_EQ(playSession(front.address() + "?delivery=reader", readerThreads), reference);
    EXPECT_EQ(readerThreads.count(std::this_thread::get_id()), 0u);
}

TEST(TcpFront, LosingTheServerDisconnectsAndTheClientReconnectsByItself) {
    ServedFront front("reconnect_ms=500");
    Client client(front.address());
    client.open("8001");
    front.server->stop();
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1));
    // The tests here expect 0x1001 for a link the front closed, 0x2001 for a front gone silent and
    // 0x2003 for a refused frame.
    EXPECT_EQ(client.spi.calls("OnFrontDisconnected")[0].reason, 0x1001);
    CThostFtdcQryTradingAccountField query = {};
    EXPECT_EQ(client.api->ReqQryTradingAccount(&query, 90), -1) << "no request while disconnected";
    auto order = limitOrder("m2505", '0', '0', 2690, 1, "9");
    EXPECT_EQ(client.api->ReqOrderInsert(&order, 91), -1);

    // The retry waits run on the test clock, so nothing is tried until it moves by the 500 ms of
    // reconnect_ms. The failed attempt is reported as one more disconnection, without a second
    // OnFrontConnected.
    testClock().advance(500);  // the next attempt finds nobody listening
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 2));
    EXPECT_EQ(client.spi.count("OnFrontConnected"), 1u);

    // The client keeps dialling the address it was given, so the server must return on the same
    // port, and before the clock moves: otherwise the next attempt fails too and the wait grows
    // again.
    front.serve(front.port);
    testClock().advance(1000);  // a second failure in a row: the wait doubles
    ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", 2));
    // With the record emptied, the login result read below can only come from the new session.
    client.spi.clear();
    client.open("8001");  // a new session: log in again
    EXPECT_EQ(client.spi.calls("OnRspUserLogin").back().info.ErrorID, 0);
}

TEST(TcpFront, ClosingTheFrontEndsOnlyThatClientsSession) {
    ServedFront front;
    Client first(front.address()), second(front.address());
    first.open("8001");
    second.open("8002");
    ASSERT_EQ(front.server->connectionCount(), 2);
    first.release();
    // The server learns of the close from its socket: a short bounded wait.
    for (int i = 0; i < 1000 && front.server->connectionCount() != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The loop gives up after 1000 sleeps of 2 ms, about two seconds, so the count is checked once
    // more here.
    EXPECT_EQ(front.server->connectionCount(), 1);
    second.barrier();
    EXPECT_EQ(second.spi.count("OnFrontDisconnected"), 0u);
}

// Reads until the peer closes, or gives up after the limit; the bytes read.
size_t readUntilClosed(asio::ip::tcp::socket& socket, asio::io_context& io, bool& closed) {
    std::vector<uint8_t> buffer(65536);
    size_t total = 0;
    closed = false;
    // Each finished read starts the next one, and a std::function held by reference lets the
    // lambda name itself. The handlers refer to locals of this function, which works because io is
    // run only here.
    std::function<void()> readMore = [&] {
        socket.async_read_some(asio::buffer(buffer), [&](const asio::error_code& e, size_t n) {
            total += n;
            // Any error counts as closed, a reset as well as an orderly end of stream.
            if (e)
                closed = true;
            else
                readMore();
        });
    };
    readMore();
    // run_for returns early once no read is pending, that is, after one has failed. Only a peer
    // that stays open costs the full ten seconds, and `closed` is then still false.
    io.run_for(std::chrono::seconds(10));
    return total;
}

// Bytes a peer may send that are no frame this side accepts.
std::vector<uint8_t> requestWithShortRecord() {
    wire::Request login{wire::RequestKind::UserLogin, 1, CThostFtdcReqUserLoginField{}, {}};
    std::vector<uint8_t> bytes = wire::encodeRequest(login);
    // Dropping the last byte alone would leave the server waiting for it. The length is stored
    // lowest byte first, so lowering bytes[0] by one makes the frame complete but its record one
    // byte short; this needs a low byte that is not zero.
    bytes.pop_back();
    bytes[0] -= 1;  // the length still matches what is sent
    return bytes;
}

TEST(TcpFront, TheServerRefusesAMalformedFrameAndClosesThatConnection) {
    std::vector<uint8_t> hello = wire::encodeHello({});
    wire::Hello oldVersion;
    oldVersion.version = 0;
    std::vector<uint8_t> heartbeat = wire::encodeHeartbeat();
    // Puts the bad bytes behind a valid hello, so the fault lies in the second frame.
    auto after = [&](std::vector<uint8_t> tail) {
        std::vector<uint8_t> bytes = hello;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    // Read lowest byte first, the length is 0x7fffffff, or 2147483647, with a single byte behind
    // it. The server has to refuse on the length alone, as the rest never comes.
    static const std::vector<uint8_t> oversized = {0xff, 0xff, 0xff, 0x7f, 3};
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool helloAnswered;
    } cases[] = {
        {"oversized length after the hello", after(oversized), true},
        {"oversized length instead of a hello", oversized, false},
        {"a heartbeat instead of the hello", heartbeat, false},
        {"a hello of another version", wire::encodeHello(oldVersion), false},
        {"a request with a short record", after(requestWithShortRecord()), true},
        {"a second hello", after(hello), true},
        {"a notice from the client", after(wire::encodeNotice(wire::Notice{})), true},
    };
    ServedFront front;
    Client good(front.address());
    good.open("8001");
    for (const auto& c : cases) {
        asio::io_context io;
        asio::ip::tcp::socket peer(io);
        peer.connect({asio::ip::make_address("127.0.0.1"), front.port});
        asio::write(peer, asio::buffer(c.bytes));
        // A server that kept the connection would leave the read pending
        // past the limit.
        bool closed;
        size_t total = readUntilClosed(peer, io, closed);
        EXPECT_TRUE(closed) << c.what;
        // A valid hello earns one hello of the same size and nothing more, not even for the bad
        // frame after it. A connection refused at its first frame gets no bytes at all.
        EXPECT_EQ(total, c.helloAnswered ? hello.size() : 0u) << c.what;
    }
    good.barrier();  // the server still serves its other session
    EXPECT_EQ(good.spi.count("OnFrontDisconnected"), 0u);
}

TEST(TcpFront, TheServerDropsAClientThatLeavesItsNoticesUnread) {
    simfront::ServerOptions options;
    // One MiB, 1048576 bytes, small enough for the unread answers to pass it early.
    options.maxUnsentBytes = 1u << 20;
    ServedFront front("", options);
    Client good(front.address());
    good.open("8001");

    const int queries = 1000;  // each answered with every instrument: far more than the limit
    const std::vector<uint8_t> bytes = greedyClientBytes("8002", queries);
    asio::io_context io;
    asio::ip::tcp::socket greedy(io);
    greedy.connect({asio::ip::make_address("127.0.0.1"), front.port});
    // Reads nothing while the server answers; the server may drop it before
    // every request is written, which ends the write with a broken pipe.
    asio::error_code writeError;
    asio::write(greedy, asio::buffer(bytes), writeError);
    bool closed;
    size_t received = readUntilClosed(greedy, io, closed);
    EXPECT_TRUE(closed);
    // An estimate that takes 100 instruments for each query. The check below allows less than half
    // of 1000 such answers, the size of 500.
    size_t oneAnswer = 100 * (5 + 14 + sizeof(CThostFtdcRspInfoField) + 1 + sizeof(CThostFtdcInstrumentField));
    EXPECT_LT(received, queries * oneAnswer / 2) << "dropped long before every answer went out";
    good.barrier();
    EXPECT_EQ(good.spi.count("OnFrontDisconnected"), 0u);
}

TEST(TcpFront, TheClientRefusesAMalformedFrameFromTheFront) {
    wire::Notice order;
    order.kind = wire::NoticeKind::RtnOrder;
    order.body = CThostFtdcOrderField{};
    std::vector<uint8_t> shortRecord = wire::encodeNotice(order);
    shortRecord.pop_back();
    shortRecord[0] -= 1;
    // `close` makes the fake front shut the link itself after `bytes`. The first length below
    // reads 0x10000000, or 268435456, lowest byte first.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool close;
        int reason;
    } cases[] = {
        {"oversized length", {0x00, 0x00, 0x00, 0x10, 4}, false, 0x2003},
        {"unknown frame kind", {1, 0, 0, 0, 9}, false, 0x2003},
        {"a request from the front", wire::encodeRequest({}), false, 0x2003},
        {"a notice whose record is short", shortRecord, false, 0x2003},
        {"the front closes", {}, true, 0x1001},
    };
    for (const auto& c : cases) {
        FakeFront fake(fakeHello(), c.bytes, c.close);
        Client client(tcpAddress(fake.port()));
        ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1)) << c.what;
        EXPECT_EQ(client.spi.calls("OnFrontDisconnected")[0].reason, c.reason) << c.what;
        EXPECT_EQ(client.spi.count("OnRtnOrder"), 0u) << c.what;
        // A fake front that closes by itself stops reading and would never note the client's
        // close, so waiting for it would run into the time limit.
        if (!c.close) {
            EXPECT_TRUE(fake.waitClientClosed()) << c.what << ": the client drops the link";
        }
    }
}

TEST(TcpFront, TheClientSendsHeartbeatsAndDropsASilentFront) {
    FakeFront fake(fakeHello(1000), {}, false);
    Client client(tcpAddress(fake.port()));
    testClock().advance(1000);
    // waitReceived returns everything that came after the hello, so equality also shows that
    // nothing else was sent. The frame is a length of 1 in four bytes, then the kind, 2.
    EXPECT_EQ(fake.waitReceived(5), (std::vector<uint8_t>{1, 0, 0, 0, 2})) << "one heartbeat after a quiet interval";
    EXPECT_EQ(client.spi.count("OnFrontDisconnected"), 0u);
    // Together with the 1000 ms above this makes 3000 ms, three of the intervals announced in the
    // fake hello.
    testClock().advance(2000);  // three intervals without a word from the front
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1));
    EXPECT_EQ(client.spi.calls("OnFrontDisconnected")[0].reason, 0x2001);
    EXPECT_TRUE(fake.waitClientClosed());
}

// A callback that takes long keeps the client's thread from its link: the
// link is still served meanwhile (its heartbeat goes out, the front's
// silence is not taken for its death) under every waiting policy.
TEST(TcpFront, TheLinkKeepsItsHeartbeatsWhileACallbackRuns) {
    struct BlockingSpi : CThostFtdcTraderSpi {
        void OnFrontConnected() override {
            entered.set_value();
            leave.wait();
        }
        std::promise<void> entered;
        std::shared_future<void> leave;
    };
    for (const char* wait : {"adaptive", "sleep", "spin"}) {
        FakeFront fake(fakeHello(1000), {}, false);
        std::promise<void> leave;
        BlockingSpi spi;
        spi.leave = leave.get_future().share();
        CThostFtdcTraderApi* api = newTestClient(freshFolder());
        api->RegisterSpi(&spi);
        std::string address = tcpAddress(fake.port()) + "?wait=" + wait;
        api->RegisterFront(address.data());
        api->Init();
        spi.entered.get_future().wait();
        testClock().advance(1000);
        EXPECT_EQ(fake.waitReceived(5), (std::vector<uint8_t>{1, 0, 0, 0, 2}))
            << wait << ": a heartbeat while the callback runs";
        leave.set_value();
        api->Release();
    }
}

TEST(TcpFront, AnAddressWithoutAPortNeverConnects) {
    // In turn: no port, an empty port, no host, a port above 65535, and digits followed by
    // letters.
    static const char* const cases[] = {"tcp://127.0.0.1", "tcp://127.0.0.1:", "tcp://:17001", "tcp://127.0.0.1:70000",
                                        "tcp://127.0.0.1:12ab"};
    for (const char* address : cases) {
        Client client(address, "", THOST_TERT_RESTART, false);
        // An unusable address reaches the host as a disconnection, the same callback as for a lost
        // link.
        ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1)) << address;
        EXPECT_EQ(client.spi.count("OnFrontConnected"), 0u) << address;
    }
}

}  // namespace
