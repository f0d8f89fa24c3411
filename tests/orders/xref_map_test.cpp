// The order registry: ascending signed keys, one record per key, owned records.
#include "orders/XRefMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the global registry gXRefMap through addPair and releaseAll, and reads its m_map
// directly to see what was kept. The registry outlives a single test, so the fixture empties it
// before and after each one; a test then starts without keys and leaves no records to the next.
// Records are made with new and handed to addPair, and no test deletes one itself.
class XRefMapTest : public ::testing::Test {
protected:
    void SetUp() override { gXRefMap.releaseAll(); }
    void TearDown() override { gXRefMap.releaseAll(); }

    static std::vector<int32_t> keys() {
        std::vector<int32_t> out;
        for (const auto& entry : gXRefMap.m_map) out.push_back(entry.first);
        return out;
    }
};

TEST_F(XRefMapTest, WalksKeysInAscendingSignedOrder) {
    static const int32_t inserted[] = {1057, -5, 0, 7, INT32_MIN, INT32_MAX, -100};
    for (int32_t key : inserted) gXRefMap.addPair(key, new COrderInfo(std::to_string(key).c_str()));
    EXPECT_EQ((std::vector<int32_t>{INT32_MIN, -100, -5, 0, 7, 1057, INT32_MAX}), keys());
    // Each record was built from the decimal text of its key, so field 0 shows that record and key
    // still belong together.
    for (const auto& [key, record] : gXRefMap.m_map) EXPECT_EQ(std::to_string(key), record->field(0));
}

TEST_F(XRefMapTest, LaterRecordUnderAPresentKeyReplacesTheEarlier) {
    gXRefMap.addPair(7, new COrderInfo("first"));
    auto* later = new COrderInfo("later");
    gXRefMap.addPair(7, later);
    ASSERT_EQ(1u, gXRefMap.m_map.size());
    EXPECT_EQ(later, gXRefMap.m_map.at(7).get());
    // The earlier record is released by addPair: the leak checker of the
    // sanitizer build reports it otherwise.
}

TEST_F(XRefMapTest, NullRecordIsNotStored) {
    gXRefMap.addPair(3, nullptr);
    EXPECT_TRUE(gXRefMap.m_map.empty());
}

TEST_F(XRefMapTest, ReleaseAllEmptiesTheRegistry) {
    gXRefMap.addPair(1, new COrderInfo("a"));
    gXRefMap.addPair(2, new COrderInfo("b"));
    gXRefMap.releaseAll();
    EXPECT_TRUE(gXRefMap.m_map.empty());
    gXRefMap.addPair(2, new COrderInfo("c"));
    EXPECT_EQ((std::vector<int32_t>{2}), keys());
}

TEST_F(XRefMapTest, ItsLockIsFreeBetweenInsertions) {
    gXRefMap.addPair(1, new COrderInfo("a"));
    bool free = CriticalSection.try_lock();
    // A lock taken by the probe is given back at once, before TearDown uses the registry again.
    if (free) CriticalSection.unlock();
    EXPECT_TRUE(free);
}

}  // namespace
