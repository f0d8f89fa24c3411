// Peers for the tcp:// tests, all on loopback and on ports the system picks:
// a front server in process over its own engine, and a fake front that says
// hello and then sends whatever bytes a test gives it.
#ifndef NUVTRADE_TESTS_CTP_TCP_PEERS_H
#define NUVTRADE_TESTS_CTP_TCP_PEERS_H

#include "support/sim_harness.h"
#include "simfront/engine.h"
#include "simfront/front_server.h"
#include "simfront/settings.h"
#include "wire/wire_format.h"

#include <asio.hpp>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace simtest {

inline std::string tcpAddress(uint16_t port) { return "tcp://127.0.0.1:" + std::to_string(port); }

// An engine with the settings of testAddress(settings), served on loopback.
class ServedFront {
public:
    explicit ServedFront(const std::string& settings = "", simfront::ServerOptions serverOptions = {})
        : options(std::move(serverOptions)) {
        simfront::Settings s = simfront::parseSimAddress(testAddress(settings));
        engine = std::make_shared<simfront::Engine>(s, simfront::loadEngineData(s), sharedTestClock());
        serve(options.port);
    }
    // Serves the same engine again, on `wanted` (0: any).
    void serve(uint16_t wanted) {
        options.port = wanted;
        server = std::make_unique<simfront::FrontServer>(engine, options);
        port = server->start();
    }
    std::string address() const { return tcpAddress(port); }

    simfront::ServerOptions options;
    std::shared_ptr<simfront::Engine> engine;
    std::unique_ptr<simfront::FrontServer> server;
    uint16_t port = 0;
};

// Accepts one client, reads its hello, answers with `hello` followed by
// `after`, then either closes or keeps reading what the client sends.
class FakeFront {
public:
    FakeFront(wire::Hello hello, std::vector<uint8_t> after, bool closeAfterSending) : closeAfter_(closeAfterSending) {
        script_ = wire::encodeHello(hello);
        script_.insert(script_.end(), after.begin(), after.end());
        acceptor_.open(asio::ip::tcp::v4());
        acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
        acceptor_.listen();
        acceptor_.async_accept(socket_, [this](const asio::error_code& error) {
            if (!error)
                asio::async_read(socket_, asio::buffer(clientHello_), [this](const asio::error_code& e, size_t) {
                    if (!e) answer();
                });
        });
        thread_ = std::thread([this] { io_.run(); });
    }
    ~FakeFront() {
        asio::post(io_, [this] {
            asio::error_code ignored;
            acceptor_.close(ignored);
            socket_.close(ignored);
        });
        thread_.join();
    }

    uint16_t port() const { return acceptor_.local_endpoint().port(); }

    // What the client sent after its hello, once at least `count` bytes are in.
    std::vector<uint8_t> waitReceived(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return received_.size() >= count; });
        return received_;
    }
    // True once the client has closed its side.
    bool waitClientClosed() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return clientClosed_; });
    }

private:
    void answer() {
        asio::async_write(socket_, asio::buffer(script_), [this](const asio::error_code& e, size_t) {
            if (e) return;
            if (closeAfter_) {
                asio::error_code ignored;
                socket_.close(ignored);
            } else {
                readMore();
            }
        });
    }
    void readMore() {
        socket_.async_read_some(asio::buffer(buffer_), [this](const asio::error_code& e, size_t n) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                received_.insert(received_.end(), buffer_.begin(), buffer_.begin() + ptrdiff_t(n));
                clientClosed_ = bool(e);
            }
            changed_.notify_all();
            if (!e) readMore();
        });
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_{io_};
    asio::ip::tcp::socket socket_{io_};
    std::thread thread_;
    bool closeAfter_;
    std::vector<uint8_t> script_;
    std::array<uint8_t, 29> clientHello_{};
    std::array<uint8_t, 4096> buffer_{};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint8_t> received_;  // guarded by mutex_
    bool clientClosed_ = false;      // guarded by mutex_
};

// A fake front's hello with the given heartbeat and a quick reconnect.
inline wire::Hello fakeHello(int heartbeatMs = 5000) {
    wire::Hello hello;
    hello.queryRate = 1;
    hello.orderRate = 6;
    hello.reconnectMs = 500;
    hello.heartbeatMs = heartbeatMs;
    return hello;
}

// The bytes of a client that says hello, logs investor in and asks for every
// instrument `queries` times: answers far larger than it will ever read.
inline std::vector<uint8_t> greedyClientBytes(const char* investor, int queries) {
    CThostFtdcReqUserLoginField login = {};
    put(login.BrokerID, "9999");
    put(login.UserID, investor);
    put(login.Password, passwordOf(investor));
    std::vector<uint8_t> bytes = wire::encodeHello({});
    auto add = [&bytes](const wire::Request& r) {
        std::vector<uint8_t> frame = wire::encodeRequest(r);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    };
    add({wire::RequestKind::UserLogin, 1, login, {}});
    for (int i = 0; i < queries; ++i)
        add({wire::RequestKind::QryInstrument, 2 + i, CThostFtdcQryInstrumentField{}, {}});
    return bytes;
}

}  // namespace simtest

#endif
