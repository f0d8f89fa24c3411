// Logins under churn: many sessions log in, are released and replaced, log in
// again on the same connection, and come back after the front server is
// restarted on its port with an accounts file rewritten (atomically, a few
// more investors each time; the newest ones, at the end of the file, are
// among those that log in). A valid login is never refused there. What
// refuses a valid login with ErrorID 3 is a client that reaches another
// front at its address (another server took the port, or the server came
// back with other accounts): the second test shows it, and what the server's
// log says of it. Loopback only, on the test clock, every wait bounded; the
// rounds run in CI are few (NUVTRADE_LOGIN_STRESS_ROUNDS asks for more).
#include "ctp/tcp_peers.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

using namespace simtest;

namespace {

constexpr int kFirstInvestor = 8001;
constexpr int kInvestorsAtFirst = 300;
constexpr int kInvestorsAddedEachRound = 50;
constexpr int kSessions = 24;
constexpr int kReplacedEachRound = 6;  // released and replaced by sessions of other investors

std::string passwordFor(int investor) { return "pw" + std::to_string(investor) + "!"; }

// The accounts file of `count` investors from kFirstInvestor, replaced whole
// (written beside and renamed), as a careful operator or script does.
void writeAccounts(const std::string& path, int count) {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary);
        out << "broker = \"9999\"\n";
        for (int i = 0; i < count; ++i)
            out << "\n[[investors]]\nid = \"" << kFirstInvestor + i << "\"\npassword = \""
                << passwordFor(kFirstInvestor + i) << "\"\nfunds = 1000000.0\n";
    }
    std::filesystem::rename(temporary, path);
}

// A session that logs its investor in whenever its client connects, and
// counts what the front answers.
class LoginSession : public CThostFtdcTraderSpi {
public:
    LoginSession(int investor, const std::string& address) : investor_(investor) {
        api_ = newTestClient(freshFolder());
        api_->RegisterSpi(this);
        api_->SubscribePrivateTopic(THOST_TERT_QUICK);
        api_->SubscribePublicTopic(THOST_TERT_QUICK);
        std::string front = address;
        api_->RegisterFront(front.data());
        api_->Init();
    }
    ~LoginSession() override { api_->Release(); }

    // Another login on the connection as it stands; false when the client is
    // not connected.
    bool logInAgain() { return login() == 0; }

    void OnFrontConnected() override { login(); }
    void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField* info, int, bool) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (info && info->ErrorID != 0)
            refusals_.push_back(info->ErrorID);
        else
            ++accepted_;
    }

    int investor() const { return investor_; }
    int accepted() {
        std::lock_guard<std::mutex> lock(mutex_);
        return accepted_;
    }
    std::vector<int> refusals() {
        std::lock_guard<std::mutex> lock(mutex_);
        return refusals_;
    }

private:
    int login() {
        CThostFtdcReqUserLoginField req = {};
        put(req.BrokerID, "9999");
        put(req.UserID, std::to_string(investor_));
        put(req.Password, passwordFor(investor_));
        return api_->ReqUserLogin(&req, ++requestId_);
    }

    const int investor_;
    CThostFtdcTraderApi* api_ = nullptr;
    std::atomic<int> requestId_{0};
    std::mutex mutex_;
    int accepted_ = 0;
    std::vector<int> refusals_;
};

// A front server over an engine made from an accounts file, on the test
// clock, with its log kept.
class FileFront {
public:
    FileFront(const std::string& accountsFile, uint16_t wanted) {
        simfront::FrontSource source;
        source.address = testAddress("reconnect_ms=200");
        source.accountsFile = accountsFile;
        simfront::ServerOptions options;
        options.port = wanted;
        options.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        };
        server_ =
            std::make_unique<simfront::FrontServer>(simfront::makeServedEngine(source, sharedTestClock()), options);
        port = server_->start();
    }
    size_t linesContaining(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const std::string& line : lines_) n += line.find(text) != std::string::npos;
        return n;
    }

    uint16_t port = 0;

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::unique_ptr<simfront::FrontServer> server_;
};

// Moves the test clock on in small steps (so heartbeats and reconnection
// waits come due) until `done`, for at most `realMs` of real time.
template <class Done>
bool advanceUntil(Done done, int realMs = 20000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        testClock().advance(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int roundsAsked() {
    const char* asked = std::getenv("NUVTRADE_LOGIN_STRESS_ROUNDS");
    return asked ? std::max(1, std::atoi(asked)) : 4;
}

// Every session has had `logins` accepted.
bool allAccepted(const std::vector<std::unique_ptr<LoginSession>>& sessions, const std::map<int, int>& logins) {
    for (const auto& s : sessions)
        if (s->accepted() < logins.at(s->investor())) return false;
    return true;
}

}  // namespace

TEST(LoginRestartStress, AValidLoginIsNeverRefusedAcrossRestartsReconnectsAndRewrittenAccounts) {
    const std::string folder = freshFolder();
    const std::string accounts = folder + "accounts.toml";
    int investors = kInvestorsAtFirst;
    writeAccounts(accounts, investors);
    auto front = std::make_unique<FileFront>(accounts, 0);
    const uint16_t port = front->port;

    std::vector<std::unique_ptr<LoginSession>> sessions;
    std::map<int, int> expected;  // accepted logins each session should have had by now
    int next = 0;                 // walks the investors, newest ones included
    auto addSession = [&] {
        // Spread over the file, and the last three of it in every round.
        int investor =
            next % 3 == 0 ? kFirstInvestor + investors - 1 - (next / 3) % 3 : kFirstInvestor + (next * 37) % investors;
        ++next;
        if (expected.count(investor)) return;  // one session per investor
        sessions.push_back(std::make_unique<LoginSession>(investor, tcpAddress(port)));
        expected[investor] = 1;
    };
    while (int(sessions.size()) < kSessions) addSession();

    const int rounds = roundsAsked();
    size_t refused = 0, accepted = 0;
    for (int round = 0; round < rounds; ++round) {
        ASSERT_TRUE(advanceUntil([&] { return allAccepted(sessions, expected); })) << "round " << round;
        // Some sessions log in again on the connection they have.
        for (size_t i = 0; i < sessions.size(); i += 4)
            if (sessions[i]->logInAgain()) ++expected[sessions[i]->investor()];
        ASSERT_TRUE(advanceUntil([&] { return allAccepted(sessions, expected); })) << "round " << round;
        // Some are released and replaced by others.
        for (int i = 0; i < kReplacedEachRound; ++i) {
            refused += sessions.front()->refusals().size();
            accepted += size_t(sessions.front()->accepted());
            expected.erase(sessions.front()->investor());
            sessions.erase(sessions.begin());
        }
        // The server restarts on its port with a longer accounts file.
        front.reset();
        investors += kInvestorsAddedEachRound;
        writeAccounts(accounts, investors);
        front = std::make_unique<FileFront>(accounts, port);
        for (auto& s : sessions) ++expected[s->investor()];
        while (int(sessions.size()) < kSessions) addSession();
    }
    ASSERT_TRUE(advanceUntil([&] { return allAccepted(sessions, expected); }));
    for (const auto& s : sessions) {
        refused += s->refusals().size();
        accepted += size_t(s->accepted());
        EXPECT_TRUE(s->refusals().empty())
            << "investor " << s->investor() << " refused with " << (s->refusals().empty() ? 0 : s->refusals().front());
    }
    EXPECT_EQ(refused, 0u);
    EXPECT_EQ(front->linesContaining("refused"), 0u);
    RecordProperty("rounds", rounds);
    RecordProperty("accepted_logins", int(accepted));
    RecordProperty("investors_in_the_last_file", investors);
}

TEST(LoginRestartStress, AClientThatReachesAnotherFrontAtItsAddressIsRefusedAndTheLogSaysWhy) {
    const std::string folder = freshFolder();
    const std::string many = folder + "many.toml";
    writeAccounts(many, 434);  // investors 8001 to 8434
    auto front = std::make_unique<FileFront>(many, 0);
    const uint16_t port = front->port;
    std::vector<std::unique_ptr<LoginSession>> sessions;
    for (int investor : {8432, 8433, 8434})
        sessions.push_back(std::make_unique<LoginSession>(investor, tcpAddress(port)));
    ASSERT_TRUE(advanceUntil([&] {
        for (auto& s : sessions)
            if (s->accepted() < 1) return false;
        return true;
    }));

    // The server goes, and another front (the bundled accounts: 8001 to
    // 8003) comes up on the port its clients keep reconnecting to.
    front.reset();
    FileFront other("", port);
    ASSERT_TRUE(advanceUntil([&] {
        for (auto& s : sessions)
            if (s->refusals().empty()) return false;
        return true;
    }));
    for (auto& s : sessions) {
        EXPECT_EQ(s->refusals().front(), 3) << s->investor();
        std::string why = "login of " + std::to_string(s->investor()) + " refused: no investor " +
                          std::to_string(s->investor()) + " among this front's 3";
        EXPECT_GE(other.linesContaining(why), 1u) << why;
    }
}
