// The private flow: RESTART replays the day, RESUME continues from the flow
// file, QUICK starts with the next notice.
#include "support/sim_harness.h"

using namespace simtest;

namespace {

// A resting order brings two notices, so this waits for two more than before; with 4 already seen,
// it waits for 6. The count is taken before the insert, or a quick notice would be included in it.
void placeResting(Client& client, const std::string& ref) {
    size_t before = client.spi.count("OnRtnOrder");
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, ref)), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", before + 2));
}

// One entry per notice, in order of arrival, so an order placed by placeResting() shows up as its
// reference twice.
std::vector<std::string> refsSeen(Client& client) {
    std::vector<std::string> refs;
    for (const auto& o : client.spi.records<CThostFtdcOrderField>("OnRtnOrder")) refs.push_back(o.OrderRef);
    return refs;
}

TEST(PrivateFlow, RestartReplaysTheDayAndQuickOnlyWhatComesNext) {
    std::string address = testAddress("order_rate=100");
    Client trader(address);
    trader.open("8001");
    placeResting(trader, "1");
    placeResting(trader, "2");

    Client restart(address, "", THOST_TERT_RESTART);
    restart.open("8001");
    EXPECT_EQ(refsSeen(restart), (std::vector<std::string>{"1", "1", "2", "2"}));

    Client quick(address, "", THOST_TERT_QUICK);
    quick.open("8001");
    EXPECT_TRUE(refsSeen(quick).empty());
    placeResting(trader, "3");
    // The trader having its notices does not mean that the other session has them; the barrier
    // lets them arrive before the check.
    quick.barrier();
    EXPECT_EQ(refsSeen(quick), (std::vector<std::string>{"3", "3"})) << "every session of the investor sees it";
}

TEST(PrivateFlow, ResumeContinuesWhereTheLastSessionLeftOff) {
    std::string address = testAddress("order_rate=100");
    // Both RESUME clients share this folder, and with it the record of how far the flow was read.
    std::string flowFolder = freshFolder("-resume");
    Client trader(address);
    trader.open("8001");
    placeResting(trader, "1");
    {
        // The scope ends this client before order 2 is placed, so that order is news to the next
        // one.
        Client first(address, flowFolder, THOST_TERT_RESUME);
        first.open("8001");
        EXPECT_EQ(refsSeen(first), (std::vector<std::string>{"1", "1"})) << "no flow file yet: from the start";
    }
    placeResting(trader, "2");
    Client second(address, flowFolder, THOST_TERT_RESUME);
    second.open("8001");
    EXPECT_EQ(refsSeen(second), (std::vector<std::string>{"2", "2"}));
}

TEST(PrivateFlow, RefusalsAreNumberedAndReplayedToo) {
    std::string address = testAddress();
    Client trader(address);
    trader.open("8001");
    // The instrument is unknown, so the front refuses the order. The error notice belongs to the
    // private flow and is replayed; the direct response is not.
    ASSERT_EQ(trader.insert(limitOrder("xx9999", '0', '0', 1, 1, "1")), 0);
    ASSERT_TRUE(trader.spi.waitCount("OnErrRtnOrderInsert", 1));
    Client later(address, "", THOST_TERT_RESTART);
    later.open("8001");
    EXPECT_EQ(later.spi.count("OnErrRtnOrderInsert"), 1u);
    EXPECT_EQ(later.spi.count("OnRspOrderInsert"), 0u) << "answers go to the asking session only";
}

}  // namespace
