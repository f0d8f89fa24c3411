// Every registered front is kept, in the order registered: a failed
// connection moves on to the next one at once, the last back to the first
// after the reconnect wait, and each connection says which front it reached.
#include "reconnect_backoff.h"
#include "tcp_peers.h"

#include <algorithm>

using namespace simtest;

namespace {

// A loopback address where nothing listens: a port the system gave out and
// took back.
std::string deadTcpAddress() {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    return tcpAddress(acceptor.local_endpoint().port());
}

// A client of the fronts, in order, whose standard error is kept.
class ListClient {
public:
    explicit ListClient(std::vector<std::string> fronts) : fronts_(std::move(fronts)) {
        testing::internal::CaptureStderr();
        api_ = newTestClient(freshFolder());
        api_->RegisterSpi(&spi);
        for (std::string& front : fronts_) api_->RegisterFront(front.data());
        api_->Init();
    }
    ~ListClient() {
        if (api_) api_->Release();
        if (capturing_) testing::internal::GetCapturedStderr();
    }
    // What the client said on standard error so far; ends the capture.
    std::string said() {
        capturing_ = false;
        return testing::internal::GetCapturedStderr();
    }

    RecordingSpi spi;

private:
    std::vector<std::string> fronts_;
    CThostFtdcTraderApi* api_ = nullptr;
    bool capturing_ = true;
};

TEST(FrontList, TheFirstFrontThatTakesTheConnectionIsUsedWhereverItStands) {
    ServedFront live;
    const std::string dead = deadTcpAddress(), unknown = "tcp://no-port", good = live.address();
    const struct {
        const char* what;
        std::vector<std::string> fronts;
        size_t failuresFirst;  // OnFrontDisconnected before the connection
        std::string said;
    } cases[] = {
        {"the host's address first, a mistyped backup", {good, unknown}, 0, "connected to front 1 of 2 (" + good + ")"},
        {"a mistyped line before the good one", {unknown, good}, 1, "connected to front 2 of 2 (" + good + ")"},
        {"two dead ones first", {dead, unknown, good}, 2, "connected to front 3 of 3 (" + good + ")"},
    };
    for (const auto& c : cases) {
        ListClient client(c.fronts);
        ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", 1)) << c.what << ": no wait between fronts of a round";
        auto calls = client.spi.calls();
        EXPECT_EQ(size_t(std::count_if(calls.begin(), calls.end(),
                                       [](const Call& call) { return call.name == "OnFrontDisconnected"; })),
                  c.failuresFirst)
            << c.what;
        std::string said = client.said();
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ":\n" << said;
    }
}

TEST(FrontList, ALostFrontGivesWayToTheNextAndTheRoundStartsAgainFromTheFirst) {
    ServedFront first("reconnect_ms=100"), second("reconnect_ms=100");
    const uint16_t firstPort = first.port;
    ListClient client({first.address(), second.address()});
    ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", 1));

    first.server.reset();  // the first front goes away
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1));
    testClock().advance(nuvtrade::kMaxReconnectWaitMs);
    ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", 2)) << "the second takes over";
    EXPECT_EQ(client.spi.count("OnFrontDisconnected"), 2u) << "the lost link, then the first front refused";

    first.serve(firstPort);  // back, where it was
    second.server.reset();
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 3));
    testClock().advance(nuvtrade::kMaxReconnectWaitMs);
    ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", 3)) << "the round starts from the first again";
    EXPECT_EQ(client.spi.count("OnFrontDisconnected"), 3u) << "the first front was tried first";

    std::string said = client.said();
    const std::string toFirst = "connected to front 1 of 2 (" + first.address() + ")";
    const std::string toSecond = "connected to front 2 of 2 (" + second.address() + ")";
    size_t a = said.find(toFirst), b = said.find(toSecond), c = said.rfind(toFirst);
    ASSERT_NE(a, std::string::npos) << said;
    ASSERT_NE(b, std::string::npos) << said;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c) << "each connection says which front it reached:\n" << said;
}

}  // namespace
