// The private flow: numbered from 1, replayed from any point, and every
// notice given back as it was kept however long the day grows.
#include "simfront/private_flow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A notice that fills its record's text fields as real ones do, with marks
// that tell the notices apart.
simfront::Notice orderNotice(int mark) {
    simfront::Notice notice;
    notice.kind = simfront::NoticeKind::RtnOrder;
    notice.requestId = mark;
    CThostFtdcOrderField order = {};
    std::snprintf(order.OrderRef, sizeof order.OrderRef, "%012d", mark);
    std::snprintf(order.InstrumentID, sizeof order.InstrumentID, "m2505");
    std::memset(order.StatusMsg, 'x', sizeof order.StatusMsg - 1);  // a field full to its end
    order.LimitPrice = 2700 + mark * 0.5;
    order.VolumeTotal = mark;
    // The states an order's notices pass through one order after another,
    // and one that is none of them.
    const char states[] = {THOST_FTDC_OST_Unknown,
                           THOST_FTDC_OST_NoTradeQueueing,
                           THOST_FTDC_OST_PartTradedQueueing,
                           THOST_FTDC_OST_AllTraded,
                           THOST_FTDC_OST_NotTouched,
                           THOST_FTDC_OST_Canceled,
                           '\0'};
    order.OrderStatus = states[static_cast<std::size_t>(mark) % sizeof states];
    notice.body = order;
    return notice;
}

simfront::Notice tradeNotice(int mark) {
    simfront::Notice notice;
    notice.kind = simfront::NoticeKind::RtnTrade;
    notice.requestId = mark;
    // Trades have marks divisible by 4, so the flag is set on 12, 24 and so on. The error number
    // is filled in either way and must survive even where the flag is off, as on mark 4.
    notice.hasRspInfo = mark % 3 == 0;
    notice.rspInfo.ErrorID = mark;
    CThostFtdcTradeField trade = {};
    std::snprintf(trade.TradeID, sizeof trade.TradeID, "%12d", mark);
    trade.Price = -1.25 * mark;
    notice.body = trade;
    return notice;
}

// Every fourth notice is a trade, so records of two kinds alternate in the flow. The result
// depends on the number alone, which lets a test rebuild a notice later instead of keeping it.
simfront::Notice noticeNumber(int i) { return i % 4 == 0 ? tradeNotice(i) : orderNotice(i); }

// The sequence is passed separately because the notice to compare with may be freshly built and
// never numbered by a flow.
void expectSame(const simfront::Notice& got, const simfront::Notice& kept, int sequence) {
    EXPECT_EQ(got.flowSequence, sequence);
    EXPECT_EQ(got.kind, kept.kind) << sequence;
    EXPECT_EQ(got.requestId, kept.requestId) << sequence;
    EXPECT_EQ(got.hasRspInfo, kept.hasRspInfo) << sequence;
    EXPECT_EQ(got.rspInfo.ErrorID, kept.rspInfo.ErrorID) << sequence;
    // Stops here on a different record type; going on would make std::get throw.
    ASSERT_EQ(got.body.index(), kept.body.index()) << sequence;
    // Knows order and trade records only; a third kind of body would need a branch of its own.
    if (auto* order = std::get_if<CThostFtdcOrderField>(&kept.body)) {
        const auto& back = std::get<CThostFtdcOrderField>(got.body);
        EXPECT_EQ(std::memcmp(&back, order, sizeof back), 0) << "order record changed: " << sequence;
    } else {
        const auto& back = std::get<CThostFtdcTradeField>(got.body);
        const auto& trade = std::get<CThostFtdcTradeField>(kept.body);
        EXPECT_EQ(std::memcmp(&back, &trade, sizeof back), 0) << "trade record changed: " << sequence;
    }
}

TEST(PrivateFlow, ALongDaysNoticesComeBackWholeAndInOrder) {
    simfront::PrivateFlow flow;
    std::vector<simfront::Notice> kept;
    while (flow.bytesKept() < 3 * simfront::PrivateFlow::kBlockBytes + 1) {  // into a fourth block
        simfront::Notice notice = noticeNumber(int(kept.size()) + 1);
        flow.append(notice);
        EXPECT_EQ(notice.flowSequence, int(kept.size()) + 1) << "numbered as it is kept";
        kept.push_back(notice);
    }
    int sequence = 0;
    flow.replay(1, [&](const simfront::Notice& n) {
        ++sequence;
        ASSERT_LE(sequence, int(kept.size()));
        expectSame(n, kept[std::size_t(sequence - 1)], sequence);
    });
    EXPECT_EQ(sequence, int(kept.size()));
    EXPECT_LT(flow.bytesKept(), kept.size() * sizeof(simfront::Notice) / 2) << "kept packed";
}

TEST(PrivateFlow, ReplayStartsAtTheNumberGiven) {
    simfront::PrivateFlow flow;
    int total = 0;
    std::vector<int> blockStarts;  // the first number of each block
    // Goes on until a third block is open, then adds up to six more notices to reach a multiple of
    // 7.
    while (blockStarts.size() < 3 || total % 7 != 0) {
        std::size_t before = flow.bytesKept();
        simfront::Notice notice = noticeNumber(++total);
        flow.append(notice);
        // A change in the size means that this notice opened a new block.
        if (flow.bytesKept() != before) blockStarts.push_back(total);
    }
    ASSERT_EQ(flow.lastSequence(), total);
    // Starting points below 1, on each side of a block's first number, and at and past the end.
    const int cases[] = {
        -5,    0,         1,          2, blockStarts[1] - 1, blockStarts[1], blockStarts[1] + 1, blockStarts[2],
        total, total + 1, total + 100};
    for (int from : cases) {
        // Anything below 1 replays from 1, and a start past the end gives nothing: from total
        // yields one notice, from total + 1 none.
        int first = std::max(from, 1);
        int expected = first > total ? 0 : total - first + 1;
        std::vector<int> seen;
        flow.replay(from, [&](const simfront::Notice& n) { seen.push_back(n.flowSequence); });
        ASSERT_EQ(int(seen.size()), expected) << from;
        for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], first + int(i)) << from;
        if (!seen.empty()) {
            simfront::Notice again;
            flow.replay(seen.front(), [&](const simfront::Notice& n) {
                // Copied inside the callback, as the notice is only lent to it; the copy is then
                // compared with one rebuilt from its number.
                if (n.flowSequence == seen.front()) again = n;
            });
            expectSame(again, noticeNumber(seen.front()), seen.front());
        }
    }
}

// Notices that differ from the one before in chosen bytes of the order
// record: each byte alone (every place in a word, the record's last word
// too, and the state, which moves the notice to another order context),
// a word's first and last bytes with the ones between unchanged, and every
// byte at once. Trades between them leave the order's body room with stale
// bytes past the shorter record.
TEST(PrivateFlow, EveryChangedByteComesBackWherever) {
    const simfront::Notice base = orderNotice(2);
    constexpr std::size_t kRecord = sizeof(CThostFtdcOrderField);
    struct Change {
        const char* name;
        std::vector<std::size_t> bytes;  // into the order record
    };
    std::vector<Change> changes;
    for (std::size_t at = 0; at < kRecord; ++at) changes.push_back({"one byte", {at}});
    for (std::size_t at = 0; at + 7 < kRecord; at += 8) changes.push_back({"a word's ends", {at, at + 7}});
    Change all{"every byte", {}};
    for (std::size_t at = 0; at < kRecord; ++at) all.bytes.push_back(at);
    changes.push_back(all);

    simfront::PrivateFlow flow;
    std::vector<simfront::Notice> kept;
    std::vector<const char*> names;
    const auto keep = [&](simfront::Notice notice, const char* name) {
        flow.append(notice);
        kept.push_back(notice);
        names.push_back(name);
    };
    for (std::size_t c = 0; c < changes.size(); ++c) {
        keep(base, "the base");
        simfront::Notice changed = base;
        auto& order = std::get<CThostFtdcOrderField>(changed.body);
        auto* bytes = reinterpret_cast<unsigned char*>(&order);
        for (std::size_t at : changes[c].bytes) bytes[at] ^= static_cast<unsigned char>(0x5a + c);
        keep(changed, changes[c].name);
        if (c % 16 == 0) keep(tradeNotice(int(c)), "a trade between");
    }
    int sequence = 0;
    flow.replay(1, [&](const simfront::Notice& n) {
        ++sequence;
        ASSERT_LE(sequence, int(kept.size()));
        SCOPED_TRACE(names[std::size_t(sequence - 1)]);
        expectSame(n, kept[std::size_t(sequence - 1)], sequence);
    });
    EXPECT_EQ(sequence, int(kept.size()));
}

}  // namespace
