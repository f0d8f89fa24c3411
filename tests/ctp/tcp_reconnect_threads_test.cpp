// Reconnection over tcp:// on the test clock: a front that drops every
// connection meets waits that grow, and a refused login never makes the
// client connect again.
#include "tcp_peers.h"

#include <thread>

using namespace simtest;

namespace {

// True when the client reports a new disconnection within `realMs`.
bool disconnectsAgain(Client& client, size_t seen, int realMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (client.spi.count("OnFrontDisconnected") <= seen) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

TEST(TcpReconnect, AFrontThatDropsEveryConnectionMeetsWaitsThatGrow) {
    // A server whose one place is a logged-in client's: every attempt is
    // accepted and closed.
    simfront::ServerOptions options;
    options.maxConnections = 1;
    options.heartbeatMs = 600000;
    ServedFront front("reconnect_ms=500", options);
    asio::io_context io;
    asio::ip::tcp::socket occupant(io);
    occupant.connect({asio::ip::make_address("127.0.0.1"), front.port});
    asio::write(occupant, asio::buffer(greedyClientBytes("8002", 0)));  // hello and login: it stays
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!front.engine->loginState(1).loggedIn && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(front.engine->loginState(1).loggedIn) << "the occupant's login (its connection is the engine's first)";

    Client client(front.address(), "", THOST_TERT_RESTART, false);
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1));
    // Before the first hello the client knows only the default interval.
    int64_t interval = 3000;
    for (int failure = 1; failure <= 4; ++failure) {
        int64_t step = interval << (failure - 1);  // the longest wait after this many failures in a row
        size_t seen = client.spi.count("OnFrontDisconnected");
        testClock().advance(step - step / 4 - 1);
        EXPECT_FALSE(disconnectsAgain(client, seen, 200)) << "attempt " << failure + 1 << " came early";
        testClock().advance(step / 4 + 1);
        ASSERT_TRUE(disconnectsAgain(client, seen, 5000)) << "attempt " << failure + 1 << " never came";
    }
    EXPECT_EQ(client.spi.count("OnFrontConnected"), 0u);
}

TEST(TcpReconnect, ARefusedLoginKeepsTheConnectionAndMakesNoOther) {
    simfront::ServerOptions options;
    options.loginTimeoutMs = 120000;  // the server's own deadline for a login is not what this looks at
    ServedFront front("reconnect_ms=500", options);
    Client client(front.address());
    ASSERT_EQ(client.login("8001", "not the password"), 0);
    ASSERT_EQ(client.spi.calls("OnRspUserLogin").back().info.ErrorID, 3);
    // A minute on the test clock, a second at a time so heartbeats flow.
    for (int second = 0; second < 60; ++second) {
        testClock().advance(1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    client.barrier();  // the session still answers
    EXPECT_EQ(client.spi.count("OnFrontConnected"), 1u);
    EXPECT_EQ(client.spi.count("OnFrontDisconnected"), 0u);
    EXPECT_EQ(front.server->connectionCount(), 1);
    ASSERT_EQ(client.login("8001", passwordOf("8001")), 0);
    EXPECT_EQ(client.spi.calls("OnRspUserLogin").back().info.ErrorID, 0) << "the same session takes a good login";
}
