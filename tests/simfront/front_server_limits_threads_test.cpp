// The front server under clients that would starve it: accept errors, too
// many connections, connections that never say hello, never log in or only
// trickle bytes, and clients that never read. All on loopback, every wait
// bounded.
#include "ctp/tcp_peers.h"
#include "wire/frame_reader.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

using namespace simtest;

namespace {

// The address sanitizer's runtime (and UBSan beside it) opens descriptors of
// its own to check memory, so it cannot run in a process that has none left.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerNeedsDescriptors = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerNeedsDescriptors = true;
#else
constexpr bool kSanitizerNeedsDescriptors = false;
#endif
#else
constexpr bool kSanitizerNeedsDescriptors = false;
#endif

// Log lines of a server, kept for the test to read.
class LogLines {
public:
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        };
    }
    size_t countContaining(const std::string& text) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return size_t(std::count_if(lines_.begin(), lines_.end(),
                                    [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A client that speaks raw frames, with every read bounded in time.
class RawPeer {
public:
    RawPeer() { socket.open(asio::ip::tcp::v4()); }
    void connect(uint16_t port) { socket.connect({asio::ip::make_address("127.0.0.1"), port}); }
    void send(const std::vector<uint8_t>& bytes) { asio::write(socket, asio::buffer(bytes)); }

    // Reads until the next whole frame; false when none came in time or the
    // server closed the connection first.
    bool readFrame(wire::Frame& frame, int timeoutMs = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (reader.next(frame) == wire::FrameReader::Result::NeedMore) {
            if (!readSome(deadline)) return false;
        }
        return true;
    }
    // True when the server closes the connection within the time; what it
    // sends meanwhile is read and dropped.
    bool closedWithin(int timeoutMs) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!closed)
            if (!readSome(deadline)) break;
        return closed;
    }

    asio::io_context io;
    asio::ip::tcp::socket socket{io};
    wire::FrameReader reader;
    bool closed = false;

private:
    bool readSome(std::chrono::steady_clock::time_point deadline) {
        bool done = false;
        socket.async_read_some(asio::buffer(buffer_), [&](const asio::error_code& e, size_t n) {
            done = true;
            closed = closed || (e && e != asio::error::operation_aborted);
            reader.append(buffer_.data(), n);
        });
        io.restart();
        while (!done && std::chrono::steady_clock::now() < deadline) io.run_one_until(deadline);
        if (!done) {
            socket.cancel();
            io.restart();
            io.run();
            return false;
        }
        return !closed;
    }
    std::array<uint8_t, 65536> buffer_{};
};

// A peer that has said hello and had the server's hello back.
bool greet(RawPeer& peer) {
    peer.send(wire::encodeHello({}));
    wire::Frame frame;
    return peer.readFrame(frame) && frame.kind == wire::FrameKind::Hello;
}

// A peer that has said hello and logged `investor` in (or been refused):
// the login answer's ErrorID, -1 when none came.
int logIn(RawPeer& peer, const char* investor, const char* password = nullptr) {
    CThostFtdcReqUserLoginField login = {};
    put(login.BrokerID, "9999");
    put(login.UserID, investor);
    put(login.Password, password ? std::string(password) : passwordOf(investor));
    std::vector<uint8_t> bytes = wire::encodeHello({});
    std::vector<uint8_t> request = wire::encodeRequest({wire::RequestKind::UserLogin, 1, login, {}});
    bytes.insert(bytes.end(), request.begin(), request.end());
    peer.send(bytes);
    wire::Frame frame;
    wire::Notice notice;
    while (peer.readFrame(frame))
        if (frame.kind == wire::FrameKind::Notice && wire::decodeNotice(frame, notice) &&
            notice.kind == wire::NoticeKind::RspUserLogin)
            return notice.rspInfo.ErrorID;
    return -1;
}

// A request the server answers before any login (with an error): its answer
// shows that everything sent before it has been read.
void ping(RawPeer& peer, int id) {
    peer.send(wire::encodeRequest({wire::RequestKind::QryTradingAccount, id, CThostFtdcQryTradingAccountField{}, {}}));
    wire::Frame frame;
    wire::Notice notice;
    while (peer.readFrame(frame))
        if (frame.kind == wire::FrameKind::Notice && wire::decodeNotice(frame, notice) && notice.requestId == id)
            return;
    ADD_FAILURE() << "no answer to ping " << id;
}

template <typename Condition>
bool waitFor(Condition condition, int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

simfront::ServerOptions optionsWith(LogLines& log) {
    simfront::ServerOptions options;
    options.heartbeatMs = 60000;  // out of the way unless a test wants it
    options.helloTimeoutMs = 60000;
    options.loginTimeoutMs = 60000;
    options.log = log.sink();
    return options;
}

// The process's descriptor limit lowered, and the descriptors left under it
// taken, for as long as it lives.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        int highest = 0;
        for (int fd = 0; fd < 4096; ++fd)
            if (fcntl(fd, F_GETFD) != -1) highest = fd;
        rlimit lowered = saved_;
        lowered.rlim_cur = rlim_t(highest + 1);
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int i = 0; i < 4096; ++i) {
            int fd = dup(0);
            if (fd < 0) break;
            taken_.push_back(fd);
        }
    }
    ~NoFreeDescriptors() {
        for (int fd : taken_) ::close(fd);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

}  // namespace

TEST(FrontServerLimits, AnAcceptThatFailsIsRetriedAfterAGrowingWaitAndServedOnceItCan) {
    if (kSanitizerNeedsDescriptors) GTEST_SKIP() << "the sanitizer's runtime needs free descriptors of its own";
    LogLines log;
    ServedFront front("", optionsWith(log));
    RawPeer peer;  // its descriptor exists before the table is full
    {
        NoFreeDescriptors full;
        peer.connect(front.port);  // queued by the system; the server cannot take it
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        size_t failures = log.countContaining("cannot accept a connection");
        EXPECT_GE(failures, 1u) << "the server saw the failure";
        // Waits of 10, 20, 40 ... ms give about six tries in half a second;
        // retrying at once gives thousands.
        EXPECT_LE(failures, 12u) << "the server retries without waiting";
    }
    EXPECT_TRUE(greet(peer)) << "the queued client is served once descriptors are free";
    EXPECT_EQ(front.server->connectionCount(), 1);
}

TEST(FrontServerLimits, ConnectionsPastALimitOfLoggedInClientsAreClosedAndTheLimitIsLoggedOnce) {
    LogLines log;
    simfront::ServerOptions options = optionsWith(log);
    options.maxConnections = 2;
    ServedFront front("", options);
    RawPeer first, second, third, fourth;
    for (RawPeer* p : {&first, &second}) {
        p->connect(front.port);
        ASSERT_EQ(logIn(*p, "8002"), 0);
    }
    third.connect(front.port);
    EXPECT_TRUE(third.closedWithin(5000)) << "over the limit";
    fourth.connect(front.port);
    EXPECT_TRUE(fourth.closedWithin(5000)) << "still over the limit";
    EXPECT_EQ(front.server->connectionCount(), 2);
    EXPECT_EQ(log.countContaining("connection limit of 2 reached"), 1u) << "said once, not per refusal";

    first.socket.close();
    ASSERT_TRUE(waitFor([&] { return front.server->connectionCount() == 1; }));
    RawPeer fifth;
    fifth.connect(front.port);
    EXPECT_TRUE(greet(fifth)) << "served again once below the limit";
    ping(second, 7);  // the session kept throughout is untouched
}

TEST(FrontServerLimits, AConnectionWithoutAHelloIsClosedAtItsDeadline) {
    LogLines log;
    simfront::ServerOptions options = optionsWith(log);
    options.helloTimeoutMs = 2000;
    ServedFront front("", options);
    RawPeer silent, helloed;
    silent.connect(front.port);
    helloed.connect(front.port);
    ASSERT_TRUE(greet(helloed));
    ASSERT_TRUE(waitFor([&] { return front.server->connectionCount() == 2; }));

    testClock().advance(1999);
    EXPECT_FALSE(silent.closedWithin(200)) << "not before its deadline";
    testClock().advance(1);
    EXPECT_TRUE(silent.closedWithin(5000)) << "closed at the deadline";
    EXPECT_TRUE(waitFor([&] { return log.countContaining("no hello within 2000 ms") == 1; }));
    ping(helloed, 1);  // a connection that said hello in time stays
    EXPECT_TRUE(waitFor([&] { return front.server->connectionCount() == 1; }));
}

TEST(FrontServerLimits, AtTheLimitANewConnectionTakesThePlaceOfTheOldestWithoutALogin) {
    LogLines log;
    simfront::ServerOptions options = optionsWith(log);
    options.maxConnections = 4;
    ServedFront front("", options);
    // In the order they connect: a client, one that said hello only, one
    // whose login was refused, one that never spoke.
    RawPeer client, helloed, refused, silent;
    client.connect(front.port);
    ASSERT_EQ(logIn(client, "8002"), 0);
    helloed.connect(front.port);
    ASSERT_TRUE(greet(helloed));
    refused.connect(front.port);
    ASSERT_EQ(logIn(refused, "8002", "not the password"), 3);
    silent.connect(front.port);
    ASSERT_TRUE(waitFor([&] { return front.server->connectionCount() == 4; }));

    // Each newcomer pushes out the oldest place held without a login; the
    // client keeps its place throughout.
    const struct {
        const char* newcomer;
        RawPeer* displaced;
    } cases[] = {{"fifth", &helloed}, {"sixth", &refused}, {"seventh", &silent}};
    std::vector<std::unique_ptr<RawPeer>> newcomers;
    for (const auto& c : cases) {
        newcomers.push_back(std::make_unique<RawPeer>());
        newcomers.back()->connect(front.port);
        EXPECT_TRUE(c.displaced->closedWithin(5000)) << c.newcomer;
        EXPECT_TRUE(greet(*newcomers.back())) << c.newcomer << " is served";
    }
    EXPECT_EQ(log.countContaining("its place was taken by a new connection"), 3u);
    EXPECT_EQ(log.countContaining("connection limit of 4 reached"), 0u) << "no connection was refused";
    ping(client, 9);
    EXPECT_EQ(front.server->connectionCount(), 4);
}

TEST(FrontServerLimits, AConnectionWithoutAnAcceptedLoginIsClosedAtItsDeadlineHeartbeatsOrNot) {
    LogLines log;
    simfront::ServerOptions options = optionsWith(log);
    options.loginTimeoutMs = 3000;
    ServedFront front("", options);
    RawPeer client, heartbeating, refused;
    client.connect(front.port);
    ASSERT_EQ(logIn(client, "8002"), 0);
    heartbeating.connect(front.port);
    ASSERT_TRUE(greet(heartbeating));
    refused.connect(front.port);
    ASSERT_EQ(logIn(refused, "8002", "not the password"), 3);

    for (int elapsed = 0; elapsed < 2900; elapsed += 100) {
        heartbeating.send(wire::encodeHeartbeat());
        testClock().advance(100);
    }
    EXPECT_FALSE(heartbeating.closedWithin(200)) << "not before the deadline";
    EXPECT_FALSE(refused.closedWithin(0));
    testClock().advance(100);
    EXPECT_TRUE(heartbeating.closedWithin(5000)) << "heartbeats do not keep a place";
    EXPECT_TRUE(refused.closedWithin(5000)) << "a refused login is not a login";
    EXPECT_TRUE(waitFor([&] { return log.countContaining("no accepted login within 3000 ms") == 2; }));
    ping(client, 1);  // the client that logged in stays
    EXPECT_EQ(front.server->connectionCount(), 1);
}

TEST(FrontServerLimits, ARefusedLoginIsLoggedWithItsReasonAndNeverThePassword) {
    LogLines log;
    ServedFront front("", optionsWith(log));
    const struct {
        const char* user;
        const char* password;
        const char* reason;
    } cases[] = {
        {"8432", "p8432", "login of 8432 refused: no investor 8432 among this front's 3"},
        {"8002", "secret-guess", "login of 8002 refused: wrong password for investor 8002"},
    };
    for (const auto& c : cases) {
        RawPeer peer;
        peer.connect(front.port);
        ASSERT_EQ(logIn(peer, c.user, c.password), 3) << c.user;
        EXPECT_TRUE(waitFor([&] { return log.countContaining(c.reason) == 1; })) << c.reason;
        EXPECT_EQ(log.countContaining(c.password), 0u);
    }
    RawPeer accepted;
    accepted.connect(front.port);
    ASSERT_EQ(logIn(accepted, "8002"), 0);
    ping(accepted, 1);
    EXPECT_EQ(log.countContaining("refused"), 2u) << "an accepted login logs no refusal";
}

TEST(FrontServerLimits, OnlyWholeFramesKeepAConnectionAlive) {
    const int heartbeatMs = 1000;
    const struct {
        const char* what;
        bool wholeFrames;
    } cases[] = {
        {"one byte of a frame each interval", false},
        {"a whole frame each interval", true},
    };
    for (const auto& c : cases) {
        LogLines log;
        simfront::ServerOptions options = optionsWith(log);
        options.heartbeatMs = heartbeatMs;
        ServedFront front("", options);
        RawPeer peer;
        peer.connect(front.port);
        ASSERT_TRUE(greet(peer)) << c.what;
        // A frame that declares 1000 bytes, sent a byte at a time.
        std::vector<uint8_t> trickle = {0xe8, 0x03, 0, 0, uint8_t(wire::FrameKind::Request)};
        for (int interval = 0; interval < 4; ++interval) {
            if (c.wholeFrames) {
                ping(peer, interval + 1);  // read by the server before the clock moves
            } else {
                peer.send({trickle[size_t(interval)]});
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            testClock().advance(heartbeatMs);
        }
        // Three silent intervals end a link; a server counting bytes would
        // still hold the trickling one.
        EXPECT_EQ(peer.closedWithin(c.wholeFrames ? 300 : 5000), !c.wholeFrames) << c.what;
    }
}

TEST(FrontServerLimits, UnreadNoticesOfAllClientsTogetherAreCappedAndGivenBackWhenDropped) {
    LogLines log;
    simfront::ServerOptions options = optionsWith(log);
    options.maxUnsentBytes = 64u << 20;      // no single client reaches this
    options.maxUnsentTotalBytes = 2u << 20;  // all of them together do
    ServedFront front("", options);
    Client good(front.address());
    good.open("8001");

    // Each greedy client logs in, asks for every instrument a thousand times
    // and reads nothing.
    const std::vector<uint8_t> bytes = greedyClientBytes("8002", 1000);
    const int greedyCount = 3;
    std::vector<std::unique_ptr<RawPeer>> greedy;
    for (int i = 0; i < greedyCount; ++i) {
        greedy.push_back(std::make_unique<RawPeer>());
        greedy.back()->socket.set_option(asio::socket_base::receive_buffer_size(4096));
        greedy.back()->connect(front.port);
        asio::error_code ended;  // the server may drop it before it has written everything
        asio::write(greedy.back()->socket, asio::buffer(bytes), ended);
    }
    // The server drops them while they still read nothing.
    const std::string dropped = "together leave more unread than the server holds";
    EXPECT_TRUE(waitFor([&] { return log.countContaining(dropped) == size_t(greedyCount); }, 20000))
        << log.countContaining(dropped) << " dropped";
    EXPECT_TRUE(waitFor([&] { return front.server->connectionCount() == 1; }));
    EXPECT_EQ(front.server->unsentTotalBytes(), 0u) << "what the dropped clients held is given back";
    EXPECT_LE(front.server->peakHeldTotalBytes(), options.maxUnsentTotalBytes) << "the room held never passed the cap";
    EXPECT_GT(front.server->peakHeldTotalBytes(), options.maxUnsentTotalBytes / 2) << "the cap was what stopped them";
    EXPECT_LT(front.server->heldTotalBytes(), options.maxUnsentTotalBytes / 4) << "the reader's room alone is left";
    for (auto& peer : greedy) EXPECT_TRUE(peer->closedWithin(5000));
    good.barrier();  // the client that reads is served throughout
    EXPECT_EQ(good.spi.count("OnFrontDisconnected"), 0u);
}
