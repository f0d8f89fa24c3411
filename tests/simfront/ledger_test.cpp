// Close planning, statement chunks and trading days.
#include "wire/clock.h"
#include "simfront/settlement.h"
#include "simfront/time_text.h"
#include "simfront/validation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks three calculations that run without a server: splitting a close order between yesterday's
// and today's lots, cutting GBK text into chunks, and turning China time into a trading day. The
// close cases differ by exchange, so their instruments are built with only that field filled in.
simfront::Instrument instrumentOn(const char* exchange) {
    simfront::Instrument i;
    std::snprintf(i.record.ExchangeID, sizeof i.record.ExchangeID, "%s", exchange);
    return i;
}

TEST(ClosePlan, FollowsEachExchangesRules) {
    static const struct {
        const char* exchange;
        char offset;
        int volume;
        int error, yesterday, today;
    } cases[] = {
        {"SHFE", '3', 2, 0, 0, 2}, {"SHFE", '3', 3, 50, 0, 0}, {"SHFE", '4', 1, 0, 1, 0}, {"SHFE", '1', 2, 51, 0, 0},
        {"DCE", '1', 3, 0, 1, 2},  {"DCE", '3', 3, 0, 1, 2},   {"DCE", '1', 4, 30, 0, 0}, {"CZCE", '4', 2, 0, 1, 1},
    };
    simfront::PositionLeg leg;
    leg.yesterday.volume = 2;
    // This leaves 2 - 1 = 1 free lot from yesterday and 2 from today. DCE can close 3 as 1 + 2 but
    // refuses 4, while SHFE with offset '3' draws on today's lots alone and already refuses 3.
    leg.yesterday.frozen = 1;  // one yesterday lot already held by a close order
    leg.today.volume = 2;
    for (const auto& c : cases) {
        simfront::CloseLots plan;
        EXPECT_EQ(simfront::planClose(leg, instrumentOn(c.exchange), c.offset, c.volume, plan), c.error)
            << c.exchange << " " << c.offset << " " << c.volume;
        if (c.error == 0) {
            EXPECT_EQ(plan.yesterday, c.yesterday);
            EXPECT_EQ(plan.today, c.today);
        }
    }
}

TEST(Statement, ChunksNeverCutAGbkCharacter) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "a\xbd\xbb\xd2\xd7";  // one ASCII byte, then two GBK characters
    for (size_t size : {16u, 17u, 100u}) {
        std::string joined;
        for (const std::string& chunk : simfront::chunkGbk(text, size)) {
            EXPECT_LE(chunk.size(), size);
            size_t i = 0;
            while (i < chunk.size()) i += static_cast<unsigned char>(chunk[i]) >= 0x81 ? 2u : 1u;
            EXPECT_EQ(i, chunk.size()) << "a character cut at the end of a chunk of " << size;
            joined += chunk;
        }
        EXPECT_EQ(joined, text);
    }
}

TEST(TradingDay, NightSessionsAndWeekendsBelongToTheNextWeekday) {
    static const struct {
        int y, m, d, hh;
        const char* day;
    } cases[] = {
        {2025, 1, 6, 9, "20250106"},    // Monday morning
        {2025, 1, 6, 21, "20250107"},   // Monday night
        {2025, 1, 10, 21, "20250113"},  // Friday night opens Monday
        {2025, 1, 11, 10, "20250113"},  // Saturday
    };
    for (const auto& c : cases)
        EXPECT_EQ(simfront::tradingDayText(wire::chinaTimeMs(c.y, c.m, c.d, c.hh, 0, 0)), c.day) << c.d << " " << c.hh;
    EXPECT_EQ(simfront::timeText(wire::chinaTimeMs(2025, 1, 6, 9, 5, 7)), "09:05:07");
    EXPECT_EQ(simfront::dateText(wire::chinaTimeMs(2025, 1, 6, 23, 59, 59)), "20250106");
}

}  // namespace
