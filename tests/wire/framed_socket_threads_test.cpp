// A link's frames written from several threads at once, while its io thread
// writes frames of its own, into a socket the peer keeps about full (small
// buffers, small reads), so that writes are often cut short: every frame
// arrives whole, once, and in the order each thread sent it.
#include "wire/frame_reader.h"
#include "wire/framed_socket.h"
#include "wire/wire_format.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <chrono>
#include <map>
#include <thread>

using namespace wire;

namespace {

constexpr int kSenders = 2;
constexpr int kFramesEach = 20000;
constexpr int kIoSender = kSenders;  // the io thread's own frames carry this sender number

std::vector<uint8_t> numberedFrame(int sender, int number) {
    return encodeRequest(
        {RequestKind::QryTradingAccount, sender * 1000000 + number, CThostFtdcQryTradingAccountField{}, {}});
}

// A connected pair of loopback sockets with small buffers, so that the
// sender's writes soon find the socket full.
void connectPair(asio::io_context& io, asio::ip::tcp::socket& sending, asio::ip::tcp::socket& receiving) {
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    receiving.open(asio::ip::tcp::v4());
    receiving.set_option(asio::socket_base::receive_buffer_size(4096));
    receiving.connect(acceptor.local_endpoint());
    acceptor.accept(sending);
    sending.set_option(asio::socket_base::send_buffer_size(4096));
}

// Reads until every expected frame is in or the time is up; the numbers
// each sender's frames carried, in the order they came.
std::map<int, std::vector<int>> readFrames(asio::ip::tcp::socket& socket, size_t expected, bool& malformed) {
    std::map<int, std::vector<int>> seen;
    FrameReader reader;
    std::vector<uint8_t> buffer(512);  // small reads keep the socket about full
    size_t frames = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    malformed = false;
    while (frames < expected && !malformed && std::chrono::steady_clock::now() < deadline) {
        asio::error_code error;
        size_t n = socket.read_some(asio::buffer(buffer), error);
        if (error) break;
        reader.append(buffer.data(), n);
        Frame frame;
        for (FrameReader::Result r; (r = reader.next(frame)) != FrameReader::Result::NeedMore;) {
            Request request{RequestKind::UserLogin, 0, {}, {}};
            malformed = r == FrameReader::Result::Malformed || !decodeRequest(frame, request);
            if (malformed) break;
            seen[request.requestId / 1000000].push_back(request.requestId % 1000000);
            ++frames;
        }
    }
    return seen;
}

TEST(FramedSocket, FramesFromManyThreadsArriveWholeAndInOrderThroughAFullSocket) {
    asio::io_context io;
    asio::ip::tcp::socket sending(io), receiving(io);
    connectPair(io, sending, receiving);
    auto link = std::make_shared<FramedSocket>(std::move(sending), *systemClock());
    link->start({[](const Frame&) { return true; }, nullptr, nullptr}, 0);
    auto work = asio::make_work_guard(io);
    std::thread ioThread([&] { io.run(); });

    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s)
        senders.emplace_back([&, s] {
            for (int i = 0; i < kFramesEach; ++i) {
                link->sendFromAnyThread(numberedFrame(s, i));
                // The io thread's frames go in between, at its own times.
                if (s == 0 && i % 10 == 0) asio::post(io, [&, i] { link->send(numberedFrame(kIoSender, i / 10)); });
            }
        });
    bool malformed = false;
    auto seen = readFrames(receiving, kSenders * kFramesEach + kFramesEach / 10, malformed);
    for (auto& t : senders) t.join();
    asio::post(io, [&] { link->close(); });
    work.reset();
    ioThread.join();

    EXPECT_FALSE(malformed);
    for (int s = 0; s <= kSenders; ++s) {
        const std::vector<int>& numbers = seen[s];
        int expected = s == kIoSender ? kFramesEach / 10 : kFramesEach;
        ASSERT_EQ(int(numbers.size()), expected) << "sender " << s;
        for (int i = 0; i < expected; ++i) ASSERT_EQ(numbers[size_t(i)], i) << "sender " << s;
    }
}

TEST(FramedSocket, NothingIsWrittenFromAnyThreadOnceTheLinkIsClosed) {
    asio::io_context io;
    asio::ip::tcp::socket sending(io), receiving(io);
    connectPair(io, sending, receiving);
    auto link = std::make_shared<FramedSocket>(std::move(sending), *systemClock());
    link->start({[](const Frame&) { return true; }, nullptr, nullptr}, 0);
    link->sendFromAnyThread(numberedFrame(0, 1));
    link->close();
    link->sendFromAnyThread(numberedFrame(0, 2));
    io.run();
    EXPECT_EQ(link->unsentBytes(), 0u);
    bool malformed = false;
    auto seen = readFrames(receiving, 2, malformed);
    EXPECT_FALSE(malformed);
    EXPECT_EQ(seen[0], std::vector<int>{1});
}

}  // namespace
