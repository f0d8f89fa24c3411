// Price-time priority in the book.
#include "simfront/book.h"

#include <gtest/gtest.h>

namespace {

// Each test rests hand-built orders in a book and asks which of them an incoming order would meet.
// Direction '0' buys and '1' sells, and bestMatch takes the incoming side, so a call with '0'
// searches the resting sells. The book is given pointers to the test's own orders, and the
// priority checks compare those addresses.
simfront::SimOrder order(char direction, int64_t ticks, int volume) {
    simfront::SimOrder o;
    o.record.Direction = direction;
    o.priceTicks = ticks;
    o.record.VolumeTotal = volume;
    return o;
}

TEST(OrderBook, BestPriceFirstThenEarliest) {
    simfront::OrderBook book;
    auto early = order('1', 100, 1), late = order('1', 100, 1), better = order('1', 99, 1);
    book.add(&early);
    book.add(&late);
    EXPECT_EQ(book.bestMatch('0', 100), &early);
    book.add(&better);
    EXPECT_EQ(book.bestMatch('0', 100), &better);
    book.remove(&better);
    book.remove(&early);
    EXPECT_EQ(book.bestMatch('0', 100), &late);
}

TEST(OrderBook, OnlyCrossingPricesMatch) {
    static const struct {
        char incoming;
        int64_t limit;
        bool matches;
    } cases[] = {{'0', 100, true}, {'0', 99, false}, {'1', 90, true}, {'1', 91, false}};
    simfront::OrderBook book;
    auto ask = order('1', 100, 3), bid = order('0', 90, 2);
    book.add(&ask);
    book.add(&bid);
    for (const auto& c : cases)
        EXPECT_EQ(book.bestMatch(c.incoming, c.limit) != nullptr, c.matches) << c.incoming << " " << c.limit;
    EXPECT_EQ(book.volumeWithin('0', 100), 3);
    EXPECT_EQ(book.volumeWithin('1', 80), 2);
    // A sell limited to 95 does not reach the bid at 90, so nothing counts.
    EXPECT_EQ(book.volumeWithin('1', 95), 0);
}

}  // namespace
