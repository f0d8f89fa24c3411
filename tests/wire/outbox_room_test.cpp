// A link's outbox gives its memory back the moment the link ends, whether its
// owner closes it or the shared budget ends it, and the budget counts the
// room the buffers hold, not only the bytes queued in them. The heap is
// counted by this program's own operator new and delete.
#include "wire/framed_socket.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> liveBytes{0};

void* counted(void* p) {
    if (!p) throw std::bad_alloc();
    liveBytes += int64_t(malloc_usable_size(p));
    return p;
}

void uncounted(void* p) {
    if (p) liveBytes -= int64_t(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void* operator new[](std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }

using namespace wire;

namespace {

constexpr size_t kChunk = 64u << 10;
constexpr int kChunks = 64;  // 4 MiB queued for a peer that reads nothing

// A link to a peer that never reads, with small socket buffers so that
// nearly everything it is sent stays in its outbox.
struct UnreadLink {
    explicit UnreadLink(OutboxBudget& budget) {
        asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
        peer.open(asio::ip::tcp::v4());
        peer.set_option(asio::socket_base::receive_buffer_size(4096));
        peer.connect(acceptor.local_endpoint());
        asio::ip::tcp::socket sending(io);
        acceptor.accept(sending);
        sending.set_option(asio::socket_base::send_buffer_size(4096));
        link = std::make_shared<FramedSocket>(std::move(sending), *systemClock(), OutboxLimits{64u << 20, &budget});
        link->start({[](const Frame&) { return true; }, nullptr, nullptr}, 0);
    }
    // Sends chunks until `count` are queued or the link ends; how many went.
    int sendChunks(int count) {
        const std::vector<uint8_t> chunk(kChunk, 0x5a);
        int sent = 0;
        while (sent < count && link->send(chunk)) {
            ++sent;
            io.poll();  // the io thread's turn: the first write starts and stays pending
        }
        return sent;
    }

    asio::io_context io;
    asio::ip::tcp::socket peer{io};
    std::shared_ptr<FramedSocket> link;
};

}  // namespace

TEST(OutboxRoom, ALinkThatEndsGivesItsOutboxBackAtOnce) {
    const struct {
        const char* how;
        size_t budgetBytes;
        bool closedByOwner;
    } cases[] = {
        {"closed by its owner", 64u << 20, true},
        {"ended by the shared budget", 2u << 20, false},  // the outbox's next growth does not fit
    };
    for (const auto& c : cases) {
        OutboxBudget budget(c.budgetBytes);
        UnreadLink unread(budget);
        int64_t before = liveBytes.load();
        ASSERT_EQ(unread.sendChunks(kChunks / 4), kChunks / 4) << c.how;
        int64_t held = liveBytes.load() - before;
        EXPECT_GE(held, int64_t(kChunks / 4 - 1) * int64_t(kChunk)) << c.how << ": the outbox holds what was sent";
        if (c.closedByOwner)
            unread.link->close();
        else
            EXPECT_LT(unread.sendChunks(kChunks), kChunks) << c.how << ": the budget ended the link";
        EXPECT_TRUE(unread.link->closed()) << c.how;
        // Before any handler runs: what is left is the one write in flight
        // (given back when its cancelled operation completes).
        EXPECT_LT(liveBytes.load() - before, int64_t(2 * kChunk)) << c.how << ": the outbox's room is freed";
        EXPECT_EQ(budget.used, 0u) << c.how;
    }
}

TEST(OutboxRoom, TheBudgetCountsTheRoomTheBuffersHoldAndNeverPassesItsLimit) {
    OutboxBudget budget(3u << 20);
    std::vector<std::unique_ptr<UnreadLink>> links;
    size_t mostUnsent = 0;
    for (int i = 0; i < 3; ++i) {
        links.push_back(std::make_unique<UnreadLink>(budget));
        budget.makeRoom = [&links] {
            for (auto& l : links)
                if (!l->link->closed() && l->link->unsentBytes() > 0) {
                    l->link->close();
                    return true;
                }
            return false;
        };
        links.back()->sendChunks(kChunks / 4);
        size_t unsent = 0;
        for (auto& l : links) unsent += l->link->unsentBytes();
        mostUnsent = std::max(mostUnsent, unsent);
        EXPECT_GE(budget.used, unsent) << "room held is at least the bytes queued";
    }
    EXPECT_GT(mostUnsent, size_t(1u << 20));
    EXPECT_LE(budget.peak, budget.limit);
    EXPECT_GT(budget.peak, mostUnsent) << "a grown buffer holds more than its bytes";
}
