// The vector compare the private flow packs with: a bit for each byte that
// is the same, at 16 and (where the processor runs it) 32 bytes a step,
// checked byte by byte against a plain comparison.
#include "simfront/same_bytes.h"
#include "simfront/wide_compare.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Two 32-byte pieces that differ where `differs` says; `was` aligned as the
// private flow keeps it.
struct Pieces {
    unsigned char now[33] = {};  // read from its second byte: not aligned
    alignas(32) uint64_t was[4] = {};
};

struct Case {
    const char* name;
    std::vector<std::size_t> differs;
};

std::vector<Case> cases() {
    std::vector<Case> all = {{"none", {}}, {"first and last", {0, 31}}, {"the middle of each half", {7, 8, 23, 24}}};
    for (std::size_t at = 0; at < 32; ++at) all.push_back({"one byte", {at}});
    Case every{"every byte", {}};
    for (std::size_t at = 0; at < 32; ++at) every.differs.push_back(at);
    all.push_back(every);
    return all;
}

Pieces piecesFor(const Case& c) {
    Pieces p;
    auto* was = reinterpret_cast<unsigned char*>(p.was);
    for (std::size_t at = 0; at < 32; ++at) was[at] = p.now[1 + at] = static_cast<unsigned char>(at * 37 + 5);
    // A byte whose top bit alone changes, then the others: each bit counts.
    for (std::size_t k = 0; k < c.differs.size(); ++k)
        p.now[1 + c.differs[k]] ^= static_cast<unsigned char>(k % 2 == 0 ? 0x80 : 0x01);
    return p;
}

uint64_t expectedSame(const Case& c, std::size_t from, std::size_t count) {
    uint64_t same = (count == 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1);
    for (std::size_t at : c.differs)
        if (at >= from && at < from + count) same &= ~(uint64_t(1) << (at - from));
    return same;
}

TEST(SameBytes, SixteenAtAStep) {
    for (const Case& c : cases()) {
        Pieces p = piecesFor(c);
        EXPECT_EQ(simfront::sameBytes16(p.now + 1, p.was), expectedSame(c, 0, 16)) << c.name;
        EXPECT_EQ(simfront::sameBytes16(p.now + 17, p.was + 2), expectedSame(c, 16, 16)) << c.name;
    }
}

TEST(SameBytes, ThirtyTwoAtAStepWhereTheProcessorHasThem) {
    if (!simfront::wideCompareRuns()) GTEST_SKIP() << "this processor (or platform) compares 16 bytes at a step";
    for (const Case& c : cases()) {
        Pieces p = piecesFor(c);
        EXPECT_EQ(simfront::sameBytes32(p.now + 1, p.was), expectedSame(c, 0, 32)) << c.name;
    }
}

}  // namespace
