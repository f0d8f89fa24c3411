// The day survives a killed server: nuvfront (the built binary, on
// loopback) journals it, is killed with SIGKILL in the middle of a session
// and started again on its port over the same journal. The host's session
// resumes (RESUME, from the point its client holds) with nothing it saw
// given twice and nothing lost; its resting order is still there to cancel,
// its fill still a position; and a session that asks for the whole day
// (RESTART) gets the very notices the first one saw, in the same order,
// then the new one.
#include "support/sim_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

using namespace simtest;

// Given by the build when it builds nuvfront (tests/CMakeLists.txt).
#ifndef NUVTRADE_NUVFRONT_BINARY
#define NUVTRADE_NUVFRONT_BINARY ""
#endif

namespace {

// nuvfront as a child process; `wanted` 0 picks a port.
class ServerProcess {
public:
    ServerProcess(const std::string& journal, const char* fsync, uint16_t wanted, const std::string& logFile) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("no pipe");
        std::string listen = "127.0.0.1:" + std::to_string(wanted);
        pid_ = fork();
        if (pid_ == 0) {
            int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(out[1], STDOUT_FILENO);
            if (log >= 0) dup2(log, STDERR_FILENO);
            execl(NUVTRADE_NUVFRONT_BINARY, NUVTRADE_NUVFRONT_BINARY, "--listen", listen.c_str(), "--settings",
                  "reconnect_ms=200", "--journal", journal.c_str(), "--journal-fsync", fsync,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        port = servedPort(out[0]);
        close(out[0]);
    }
    ~ServerProcess() { kill(SIGTERM); }
    void kill(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    uint16_t port = 0;

private:
    // The port of the line nuvfront prints once it serves; 0 when none came.
    static uint16_t servedPort(int fd) {
        std::string out;
        char chunk[256];
        for (int waited = 0; waited < 10000; waited += 50) {
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0) return 0;
            out.append(chunk, size_t(n));
            size_t at = out.find("tcp://127.0.0.1:");
            size_t end = at == std::string::npos ? at : out.find(' ', at);
            if (end != std::string::npos) return uint16_t(std::stoi(out.substr(at + 16, end - at - 16)));
        }
        return 0;
    }
    pid_t pid_ = -1;
};

// The private-flow notices a session was given, one line each.
std::vector<std::string> transcriptOf(const std::vector<Call>& calls) {
    std::vector<std::string> lines;
    for (const Call& c : calls) {
        if (const auto* o = std::get_if<CThostFtdcOrderField>(&c.body); o && c.name == "OnRtnOrder")
            lines.push_back(std::string("order ") + o->OrderRef + " sys " + o->OrderSysID + " status " +
                            o->OrderStatus + " traded " + std::to_string(o->VolumeTraded) + " at " + o->UpdateTime);
        if (const auto* t = std::get_if<CThostFtdcTradeField>(&c.body); t && c.name == "OnRtnTrade")
            lines.push_back(std::string("trade ") + t->OrderRef + " id " + t->TradeID + " price " +
                            std::to_string(t->Price) + " at " + t->TradeTime);
    }
    return lines;
}

std::vector<std::string> transcript(Client& client) { return transcriptOf(client.spi.calls()); }

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Moves the client's clock on until `done`, at most ten seconds of real time.
template <class Done>
bool advanceUntil(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        testClock().advance(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

// The session of the test, against a server journaling with `fsync`.
static void killedMidSession(const char* fsync) {
    const std::string folder = freshFolder();
    const std::string log = folder + "nuvfront.log";
    auto server = std::make_unique<ServerProcess>(folder, fsync, 0, log);
    ASSERT_NE(server->port, 0) << fileText(log);
    const uint16_t port = server->port;
    const std::string address = "tcp://127.0.0.1:" + std::to_string(port);

    Client host(address, freshFolder("-host"), THOST_TERT_RESUME);
    host.open("8002");
    ASSERT_EQ(host.insert(limitOrder("m2505", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 2690, 1, "1")), 0);  // rests
    ASSERT_TRUE(host.spi.waitCount("OnRtnOrder", 2));
    ASSERT_EQ(host.insert(limitOrder("m2505", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 2710, 1, "2")), 0);  // fills
    ASSERT_TRUE(host.spi.waitCount("OnRtnTrade", 1));
    host.barrier();
    const std::vector<std::string> before = transcript(host);
    ASSERT_GE(before.size(), 5u);
    CThostFtdcOrderField resting = {};  // as the exchange holds it: with its OrderSysID
    for (const auto& o : host.spi.records<CThostFtdcOrderField>("OnRtnOrder"))
        if (std::string(o.OrderRef) == "1" && o.OrderSysID[0] != '\0') resting = o;
    ASSERT_NE(resting.OrderSysID[0], '\0');

    // Killed mid-session, then started again on its port over its journal.
    server->kill(SIGKILL);
    ASSERT_TRUE(host.spi.waitCount("OnFrontDisconnected", 1));
    server = std::make_unique<ServerProcess>(folder, fsync, port, log);
    ASSERT_EQ(server->port, port) << fileText(log);
    ASSERT_TRUE(advanceUntil([&] { return host.spi.count("OnFrontConnected") >= 2; }));
    host.open("8002");  // RESUME from where the client is
    EXPECT_EQ(transcript(host), before) << "nothing the host saw is given again";

    CThostFtdcInputOrderActionField cancel = {};
    put(cancel.ExchangeID, resting.ExchangeID);
    put(cancel.OrderSysID, resting.OrderSysID);
    put(cancel.InstrumentID, "m2505");
    cancel.ActionFlag = THOST_FTDC_AF_Delete;
    ASSERT_EQ(host.action(cancel), 0);
    ASSERT_TRUE(host.spi.waitUntil(
        [&](const std::vector<Call>& calls) { return transcriptOf(calls).size() == before.size() + 1; }));
    const std::vector<std::string> after = transcript(host);
    EXPECT_EQ(after.back().rfind("order 1 sys " + std::string(resting.OrderSysID) + " status 5", 0), 0u)
        << "the resting order of before the kill is cancelled: " << after.back();
    std::vector<CThostFtdcInvestorPositionField> positions = host.positions("m2505");
    int longToday = 0;
    for (const auto& p : positions)
        if (p.PosiDirection == THOST_FTDC_PD_Long) longToday += p.TodayPosition;
    EXPECT_EQ(longToday, 1) << "the fill before the kill is a position";

    Client whole(address, freshFolder("-whole"), THOST_TERT_RESTART);
    whole.open("8002");
    EXPECT_EQ(transcript(whole), after) << "the day's notices, as they were first given, then the new one";
    EXPECT_NE(fileText(log).find("records of the day carried out again"), std::string::npos) << fileText(log);
    size_t journals = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".journal") continue;
        ++journals;
        EXPECT_EQ(fileText(entry.path().string()).find(passwordOf("8002")), std::string::npos)
            << "the journal keeps no password";
    }
    EXPECT_EQ(journals, 1u);
}

TEST(JournalRestart, AKilledServerComesBackWithTheDayAndAResumeGetsOnlyWhatItHasNotSeen) {
    if (std::string(NUVTRADE_NUVFRONT_BINARY).empty())
        GTEST_SKIP() << "nuvfront is not built (NUVTRADE_BUILD_TOOLS=OFF)";
    for (const char* fsync : {"never", "always"}) {
        SCOPED_TRACE(std::string("--journal-fsync ") + fsync);
        killedMidSession(fsync);
    }
}
