// The RESUME flow point: kept in memory across reconnections, written in
// place to a slot of its own in the flow file, never ahead of what the spi
// was given, and a starting client resumes after the lowest point the file
// holds, so that no session sharing the folder loses a notice.
#include "link_breaker.h"
#include "tcp_peers.h"

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace simtest;

namespace {

const char* const kFlowFile = "PrivateFlow_9999_8001.con";

void placeResting(Client& client, int ref) {
    size_t before = client.spi.count("OnRtnOrder");
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, std::to_string(ref))), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", before + 2));
}

// Each resting order gives two notices: every ref twice, in order.
std::vector<std::string> twice(std::initializer_list<int> refs) {
    std::vector<std::string> expected;
    for (int ref : refs) expected.insert(expected.end(), 2, std::to_string(ref));
    return expected;
}

std::vector<std::string> refsSeen(Client& client) {
    std::vector<std::string> refs;
    for (const auto& o : client.spi.records<CThostFtdcOrderField>("OnRtnOrder")) refs.push_back(o.OrderRef);
    return refs;
}

// The lost link is back and the session logged in again.
void reconnect(Client& client, size_t connections) {
    testClock().advance(100);
    ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", connections));
    client.open("8001");
    client.barrier();
}

uint32_t u32At(const unsigned char* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The sequence numbers the file's slots hold, slot by slot: of each slot's
// two 64-byte copies, the one of the higher generation (bytes 20 to 23).
std::vector<uint32_t> slotsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint32_t> sequences;
    unsigned char slot[128];
    while (in.read(reinterpret_cast<char*>(slot), sizeof slot)) {
        const unsigned char* newer = u32At(slot + 20) >= u32At(slot + 64 + 20) ? slot : slot + 64;
        sequences.push_back(u32At(newer + 4));
    }
    return sequences;
}

TEST(FlowPoint, AReconnectedSessionResumesFromMemoryWhateverTheFileSays) {
    ServedFront front("order_rate=100&reconnect_ms=100");
    LinkBreaker breaker(front.port);
    std::string folder = freshFolder();
    Client trader(front.address());
    trader.open("8001");
    Client watcher(tcpAddress(breaker.port()), folder, THOST_TERT_RESUME);
    watcher.open("8001");
    placeResting(trader, 1);
    watcher.barrier();
    for (int ref = 2; ref <= 6; ++ref) {
        breaker.cut();
        ASSERT_TRUE(watcher.spi.waitCount("OnFrontDisconnected", size_t(ref - 1)));
        placeResting(trader, ref);  // while the watcher is away
        std::filesystem::remove(folder + kFlowFile);
        reconnect(watcher, size_t(ref));
    }
    EXPECT_EQ(refsSeen(watcher), twice({1, 2, 3, 4, 5, 6})) << "each notice once: none replayed, none lost";
}

TEST(FlowPoint, TwoSessionsOfOneUserSharingTheFolderLoseNothing) {
    ServedFront front("order_rate=100&reconnect_ms=100");
    LinkBreaker toFirst(front.port), toSecond(front.port);
    std::string folder = freshFolder();
    Client trader(front.address());
    trader.open("8001");
    Client first(tcpAddress(toFirst.port()), folder, THOST_TERT_RESUME);
    Client second(tcpAddress(toSecond.port()), folder, THOST_TERT_RESUME);
    first.open("8001");
    second.open("8001");
    std::vector<int> refs;
    for (int ref = 1; ref <= 10; ++ref) {
        // One session is away while the order is placed; the other sees it
        // at once and writes its point to the shared file.
        Client& away = ref % 2 ? first : second;
        (ref % 2 ? toFirst : toSecond).cut();
        ASSERT_TRUE(away.spi.waitCount("OnFrontDisconnected", size_t((ref + 1) / 2)));
        placeResting(trader, ref);
        (ref % 2 ? second : first).barrier();
        reconnect(away, size_t((ref + 1) / 2 + 1));
    }
    auto expected = twice({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    for (Client* client : {&first, &second}) {
        auto seen = refsSeen(*client);
        std::sort(seen.begin(), seen.end(),
                  [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
        EXPECT_EQ(seen, expected);
    }
}

TEST(FlowPoint, AFolderThatCannotBeWrittenGivesOneLineAndNoReplays) {
    ServedFront front("order_rate=100&reconnect_ms=100");
    LinkBreaker breaker(front.port);
    std::string notAFolder = freshFolder() + "plain-file";
    std::ofstream(notAFolder) << "x";  // its "folder" cannot hold files, even for root
    Client trader(front.address());
    trader.open("8001");
    testing::internal::CaptureStderr();
    {
        Client watcher(tcpAddress(breaker.port()), notAFolder + "/", THOST_TERT_RESUME);
        watcher.open("8001");
        for (int ref = 1; ref <= 20; ++ref) {
            breaker.cut();
            ASSERT_TRUE(watcher.spi.waitCount("OnFrontDisconnected", size_t(ref)));
            placeResting(trader, ref);
            reconnect(watcher, size_t(ref + 1));
        }
        EXPECT_EQ(refsSeen(watcher).size(), 40u) << "the point kept in memory: no replay of the day";
    }
    std::string said = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = said.find("flow file"); at != std::string::npos; at = said.find("flow file", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << said;
    EXPECT_NE(said.find(notAFolder), std::string::npos) << said;
}

// A spi that, at every order notice, reads what the flow file holds: never
// more notices than the spi had been given before this one.
class CheckingSpi : public RecordingSpi {
public:
    explicit CheckingSpi(std::string path) : path_(std::move(path)) {}
    size_t aheadSeen = 0;
    size_t delivered = 0;

protected:
    void record(Call call) override {
        if (call.name == "OnRtnOrder") {
            for (uint32_t sequence : slotsOf(path_)) aheadSeen += sequence > delivered;
            ++delivered;
        }
        RecordingSpi::record(std::move(call));
    }

private:
    std::string path_;
};

TEST(FlowPoint, TheFileNeverRunsAheadOfTheSpiAndIsWrittenWhenIdleAndOnRelease) {
    std::string address = testAddress("order_rate=100");
    std::string folder = freshFolder();
    Client trader(address);
    trader.open("8001");
    CheckingSpi spi(folder + kFlowFile);
    auto* api = newTestClient(folder);
    api->RegisterSpi(&spi);
    api->SubscribePrivateTopic(THOST_TERT_RESUME);
    std::string front = address;
    api->RegisterFront(front.data());
    api->Init();
    ASSERT_TRUE(spi.waitCount("OnFrontConnected", 1));
    CThostFtdcReqAuthenticateField auth = demoAuthentication("8001");
    ASSERT_EQ(api->ReqAuthenticate(&auth, 1), 0);
    ASSERT_TRUE(spi.waitCount("OnRspAuthenticate", 1));
    CThostFtdcReqUserLoginField login = {};
    put(login.BrokerID, "9999");
    put(login.UserID, "8001");
    put(login.Password, passwordOf("8001"));
    ASSERT_EQ(api->ReqUserLogin(&login, 2), 0);
    for (int ref = 1; ref <= 10; ++ref) {
        placeResting(trader, ref);
        ASSERT_TRUE(spi.waitCount("OnRtnOrder", size_t(2 * ref)));
        // Written on a short timer once the client is idle: a bounded wait.
        auto written = [&] { return slotsOf(folder + kFlowFile) == std::vector<uint32_t>{uint32_t(2 * ref)}; };
        for (int i = 0; i < 1000 && !written(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(written()) << ref;
    }
    api->Release();
    EXPECT_EQ(spi.aheadSeen, 0u);
    EXPECT_EQ(spi.delivered, 20u);
    EXPECT_EQ(slotsOf(folder + kFlowFile), std::vector<uint32_t>{20});
}

TEST(FlowPoint, AStartingClientResumesAfterTheLowestPointOfTheFile) {
    std::string address = testAddress("order_rate=100");
    std::string folder = freshFolder();
    Client trader(address);
    trader.open("8001");
    auto behind = std::make_unique<Client>(address, folder, THOST_TERT_RESUME);
    behind->open("8001");
    auto ahead = std::make_unique<Client>(address, folder, THOST_TERT_RESUME);
    ahead->open("8001");
    placeResting(trader, 1);
    behind->barrier();
    EXPECT_EQ(refsSeen(*behind), twice({1}));
    behind.reset();  // its slot says 2
    placeResting(trader, 2);
    ahead->barrier();
    ahead.reset();  // its slot says 4
    EXPECT_EQ(slotsOf(folder + kFlowFile), (std::vector<uint32_t>{2, 4}));
    Client next(address, folder, THOST_TERT_RESUME);
    next.open("8001");
    EXPECT_EQ(refsSeen(next), twice({2})) << "after the lowest point: the ended session behind lost nothing";
}

TEST(FlowPoint, AFileThatDoesNotReadBackWholeReplaysTheDay) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(64, '\x5a')},
        {"a torn slot", std::string("NUVF\x02\0\0\0", 8) + std::string(56, '\0')},
        {"a text of another format", "20250106 2\n"},
    };
    std::string address = testAddress("order_rate=100");
    Client trader(address);
    trader.open("8001");
    placeResting(trader, 1);
    for (const auto& c : cases) {
        std::string folder = freshFolder();
        std::ofstream(folder + kFlowFile, std::ios::binary) << c.bytes;
        Client client(address, folder, THOST_TERT_RESUME);
        client.open("8001");
        EXPECT_EQ(refsSeen(client), twice({1})) << c.what << ": from the day's first notice";
    }
}

}  // namespace

namespace {

// A write torn by a crash spoils the copy it was putting down: the slot's
// other copy, the point before, is where the next client resumes, and it
// says so once; the day is not given again.
TEST(FlowPoint, ATornWriteFallsBackToThePointBeforeIt) {
    std::string address = testAddress("order_rate=100");
    std::string folder = freshFolder(), path = folder + kFlowFile;
    Client trader(address);
    trader.open("8001");
    {
        Client writer(address, folder, THOST_TERT_RESUME);
        writer.open("8001");
        for (int ref = 1; ref <= 2; ++ref) {
            placeResting(trader, ref);
            ASSERT_TRUE(writer.spi.waitCount("OnRtnOrder", size_t(2 * ref)));
            auto written = [&] { return slotsOf(path) == std::vector<uint32_t>{uint32_t(2 * ref)}; };
            for (int i = 0; i < 1000 && !written(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ASSERT_TRUE(written()) << ref;
        }
    }
    // Tear the newer copy: its second half never reached the disk.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char slot[128];
    ASSERT_TRUE(file.read(reinterpret_cast<char*>(slot), sizeof slot));
    bool firstIsNewer = u32At(slot + 20) > u32At(slot + 64 + 20);
    unsigned char* older = firstIsNewer ? slot + 64 : slot;
    uint32_t before = u32At(older + 4);
    ASSERT_GE(before, 2u) << "the point written before the last";
    ASSERT_LT(before, 4u);
    std::memset(firstIsNewer ? slot + 32 : slot + 64 + 32, 0, 32);
    file.seekp(0);
    file.write(reinterpret_cast<const char*>(slot), sizeof slot);
    file.close();

    testing::internal::CaptureStderr();
    Client next(address, folder, THOST_TERT_RESUME);
    next.open("8001");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(next.spi.count("OnRtnOrder"), size_t(4 - before)) << "after the point before the torn write";
    EXPECT_NE(said.find("was torn; resuming from the point before it"), std::string::npos) << said;
}

}  // namespace
