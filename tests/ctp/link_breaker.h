// A loopback TCP proxy that a test puts between a client and a front server
// to break their connections at will: cut (both sockets closed, as a lost
// network does) or frozen (nothing more passes either way while the sockets
// stay open, as a silently dead link does, until heartbeats give up) or
// deaf (what the client writes still reaches the front, nothing comes back:
// the front takes requests whose answers are lost).
#ifndef NUVTRADE_TESTS_CTP_LINK_BREAKER_H
#define NUVTRADE_TESTS_CTP_LINK_BREAKER_H

#include <asio.hpp>

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace simtest {

class LinkBreaker {
public:
    explicit LinkBreaker(uint16_t frontPort) : front_(asio::ip::make_address("127.0.0.1"), frontPort) {
        acceptor_.open(asio::ip::tcp::v4());
        acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
        acceptor_.listen();
        acceptNext();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~LinkBreaker() {
        onIo([this] {
            asio::error_code ignored;
            acceptor_.close(ignored);
            cutNow();
        });
        thread_.join();
    }

    uint16_t port() const { return acceptor_.local_endpoint().port(); }

    // Closes every connection passing through; returns once they are closed.
    void cut() {
        onIo([this] { cutNow(); });
    }
    // Stops passing bytes on every open connection, which stays open.
    void freeze() {
        onIo([this] {
            for (auto& pair : pairs_) pair->frozen = pair->deaf = true;
        });
    }
    // Stops passing the front's bytes to the client; the client's still go.
    void deafen() {
        onIo([this] {
            for (auto& pair : pairs_) pair->deaf = true;
        });
    }

private:
    struct Pair {
        explicit Pair(asio::io_context& io) : client(io), front(io) {}
        asio::ip::tcp::socket client, front;
        bool frozen = false;  // nothing passes to the front
        bool deaf = false;    // nothing passes to the client
        std::array<uint8_t, 65536> toFront{}, toClient{};
        void close() {
            asio::error_code ignored;
            client.close(ignored);
            front.close(ignored);
        }
    };

    template <class Work>
    void onIo(Work work) {
        std::promise<void> done;
        asio::post(io_, [&] {
            work();
            done.set_value();
        });
        done.get_future().wait();
    }

    void cutNow() {
        for (auto& pair : pairs_) pair->close();
        pairs_.clear();
    }

    void acceptNext() {
        auto pair = std::make_shared<Pair>(io_);
        acceptor_.async_accept(pair->client, [this, pair](const asio::error_code& error) {
            if (error) return;
            pair->front.async_connect(front_, [this, pair](const asio::error_code& e) {
                if (e) {
                    pair->close();
                    return;
                }
                pairs_.push_back(pair);
                relay(pair, pair->client, pair->front, pair->toFront, pair->frozen);
                relay(pair, pair->front, pair->client, pair->toClient, pair->deaf);
            });
            acceptNext();
        });
    }

    // Bytes from one side to the other; a direction that is `stopped` reads
    // and drops them.
    void relay(std::shared_ptr<Pair> pair, asio::ip::tcp::socket& from, asio::ip::tcp::socket& to,
               std::array<uint8_t, 65536>& buffer, bool& stopped) {
        from.async_read_some(
            asio::buffer(buffer), [this, pair, &from, &to, &buffer, &stopped](const asio::error_code& e, size_t n) {
                if (e) {
                    // A stopped direction passes on nothing, not even the end of one side.
                    if (!pair->frozen && !pair->deaf) pair->close();
                    return;
                }
                if (stopped) {
                    relay(pair, from, to, buffer, stopped);
                    return;
                }
                asio::async_write(to, asio::buffer(buffer.data(), n),
                                  [this, pair, &from, &to, &buffer, &stopped](const asio::error_code& we, size_t) {
                                      if (we)
                                          pair->close();
                                      else
                                          relay(pair, from, to, buffer, stopped);
                                  });
            });
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_{io_};
    asio::ip::tcp::endpoint front_;
    std::vector<std::shared_ptr<Pair>> pairs_;  // used on the io thread only
    std::thread thread_;
};

}  // namespace simtest

#endif
