// The private flow: numbered from 1, replayed from any point, and notices
// that stay where they were kept however long the day grows.
#include "simfront/private_flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Collecting {
    std::vector<const simfront::Notice*> seen;
    void operator()(const simfront::Notice& notice) { seen.push_back(&notice); }
};

simfront::Notice orderNotice(int requestId) {
    simfront::Notice notice;
    notice.kind = simfront::NoticeKind::RtnOrder;
    notice.requestId = requestId;  // a mark to tell the notices apart
    notice.body = CThostFtdcOrderField{};
    return notice;
}

TEST(PrivateFlow, NoticesKeepTheirPlaceAsTheDayGrows) {
    constexpr int total = int(3 * simfront::PrivateFlow::kChunkNotices) + 5;
    simfront::PrivateFlow flow;
    std::vector<const simfront::Notice*> kept;
    for (int i = 1; i <= total; ++i) {
        const simfront::Notice& numbered = flow.append(orderNotice(i));
        EXPECT_EQ(numbered.flowSequence, i);
        kept.push_back(&numbered);
    }
    Collecting all;
    flow.replay(1, std::ref(all));
    EXPECT_EQ(all.seen, kept) << "no notice moved or was copied";
    EXPECT_EQ(kept.front()->requestId, 1);
}

TEST(PrivateFlow, ReplayStartsAtTheNumberGiven) {
    constexpr int chunk = int(simfront::PrivateFlow::kChunkNotices);
    constexpr int total = 2 * chunk + 3;
    simfront::PrivateFlow flow;
    for (int i = 1; i <= total; ++i) flow.append(orderNotice(i));
    ASSERT_EQ(flow.lastSequence(), total);
    const struct {
        int from;
        int firstSeen;  // 0: nothing
    } cases[] = {{-5, 1},
                 {0, 1},
                 {1, 1},
                 {chunk, chunk},
                 {chunk + 1, chunk + 1},
                 {2 * chunk + 1, 2 * chunk + 1},
                 {total, total},
                 {total + 1, 0},
                 {total + 100, 0}};
    for (const auto& c : cases) {
        Collecting from;
        flow.replay(c.from, std::ref(from));
        if (c.firstSeen == 0) {
            EXPECT_TRUE(from.seen.empty()) << c.from;
            continue;
        }
        ASSERT_EQ(from.seen.size(), size_t(total - c.firstSeen + 1)) << c.from;
        for (size_t i = 0; i < from.seen.size(); ++i)
            ASSERT_EQ(from.seen[i]->flowSequence, c.firstSeen + int(i)) << c.from;
    }
}

}  // namespace
