// Host threads look codes up while the front's thread stores the instrument
// download's answers. Run under TSan, this shows the maps' locking.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/record_field.h"
#include "refdata/code_map.h"
#include "support/adapter_fixture.h"

namespace {

constexpr int kInstruments = 400;
constexpr int kReaders = 4;

// The i-th instrument of the answer: CZCE codes "<two letters>405", host code
// "ZS-<two letters>1405".
std::string product(int i) { return {char('a' + i / 26), char('a' + i % 26)}; }
std::string instrumentCode(int i) { return product(i) + "405"; }
std::string hostCode(int i) { return "ZS-" + product(i) + "1405"; }

class CodeMapThreadsTest : public AdapterFixture {};

TEST_F(CodeMapThreadsTest, LookupsOverlapStoresOfTheDownload) {
    login();
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, ""));

    std::atomic<bool> downloaded{false};
    std::atomic<int> torn{0};
    std::atomic<int> running{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&, r] {
            ++running;
            // Until the download ends, each record found must be whole: its two
            // keys belong together.
            while (!downloaded.load()) {
                for (int i = r; i < kInstruments; i += kReaders) {
                    const std::string code = hostCode(i);
                    const CodeBean* bean = findByHostCode(code);
                    if (bean != nullptr && (recordField(bean->instrumentID) != instrumentCode(i) ||
                                            findByInstrument(bean->instrumentID) != bean)) {
                        ++torn;
                    }
                }
                // The position query looks its host code up on this thread too.
                adapter->reqMiscellaneous(NUVTRADE_REQUEST_POSITIONS, hostCode(r).c_str());
            }
        });
    }

    // Every reader is looking codes up before the first answer is stored.
    while (running.load() < kReaders) std::this_thread::yield();
    for (int i = 0; i < kInstruments; ++i) {
        front->deliver([i](CThostFtdcTraderSpi& spi) {
            CThostFtdcInstrumentField record{};
            copyRecordField(record.ExchangeID, "CZCE");
            copyRecordField(record.InstrumentID, instrumentCode(i).c_str());
            spi.OnRspQryInstrument(&record, nullptr, 4, i + 1 == kInstruments);
        });
    }
    front->waitIdle();
    downloaded = true;
    for (std::thread& t : readers) t.join();

    EXPECT_EQ(0, torn.load());
    for (int i = 0; i < kInstruments; ++i) {
        const CodeBean* bean = findByHostCode(hostCode(i));
        ASSERT_NE(nullptr, bean) << hostCode(i);
        EXPECT_EQ(instrumentCode(i), bean->instrumentID);
    }
    // Each position query names its instrument once the download had mapped
    // the host code, and the host code itself before.
    const auto queries = front->positionQueries();
    ASSERT_FALSE(queries.empty());
    for (const auto& q : queries) {
        const std::string id = q.record.InstrumentID;
        bool known = false;
        for (int r = 0; r < kReaders; ++r) known = known || id == instrumentCode(r) || id == hostCode(r);
        EXPECT_TRUE(known) << id;
    }
    const auto events = host->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(NUVTRADE_EVENT_INSTRUMENTS_END, events.back().code);
}

}  // namespace
