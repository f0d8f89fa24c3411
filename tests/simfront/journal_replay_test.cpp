// A busy day carried out again from its journal is the same day: three
// investors (one that authenticates) trade with each other and the market
// maker, rest, cancel, close and are refused, over sessions that come and go;
// an engine made again from the journal gives each investor's whole private
// flow, positions and account byte for byte as the first engine does.
#include "simfront/engine.h"
#include "simfront/front_server.h"
#include "support/sim_harness.h"
#include "wire/wire_format.h"

#include <filesystem>
#include <fstream>
#include <random>

using namespace simfront;
using namespace simtest;

namespace {

// Every notice a session is given, as the wire encodes it, but a login's
// answer (which carries the time of that login).
class Transcript final : public NoticeSink {
public:
    void deliver(const Notice& notice) override {
        if (notice.kind != NoticeKind::RspUserLogin) notices.push_back(wire::encodeNotice(notice));
        trades += notice.kind == NoticeKind::RtnTrade;
        refusals += notice.kind == NoticeKind::ErrRtnOrderInsert || notice.kind == NoticeKind::ErrRtnOrderAction;
    }
    std::vector<std::vector<uint8_t>> notices;
    int trades = 0, refusals = 0;
};

std::shared_ptr<Engine> journaledEngine(const std::string& folder) {
    FrontSource source;
    source.address = testAddress("order_rate=100000");
    source.journalFolder = folder;
    return makeServedEngine(source, sharedTestClock());
}

int nextId = 0;

void logIn(Engine& engine, int connection, const std::string& investor, THOST_TE_RESUME_TYPE mode) {
    AuthData auth = authOf(investor);
    if (!auth.appId.empty())
        engine.handle(connection, {RequestKind::Authenticate, ++nextId, demoAuthentication(investor), {}});
    CThostFtdcReqUserLoginField login = {};
    put(login.BrokerID, "9999");
    put(login.UserID, investor);
    put(login.Password, passwordOf(investor));
    engine.handle(connection, {RequestKind::UserLogin, ++nextId, login, {mode, 0, {}}});
    CThostFtdcSettlementInfoConfirmField confirm = {};
    put(confirm.BrokerID, "9999");
    put(confirm.InvestorID, investor);
    engine.handle(connection, {RequestKind::SettlementInfoConfirm, ++nextId, confirm, {}});
}

// What a fresh session of each investor is given: its whole day, then its
// positions and account.
std::vector<std::vector<uint8_t>> dayAsSeen(Engine& engine, const std::vector<std::string>& investors,
                                            int* trades = nullptr, int* refusals = nullptr) {
    nextId = 1000000;  // the same request numbers for both engines
    std::vector<std::vector<uint8_t>> all;
    for (const std::string& investor : investors) {
        Transcript seen;
        int connection = engine.connect(&seen);
        logIn(engine, connection, investor, THOST_TERT_RESTART);
        CThostFtdcQryInvestorPositionField positions = {};
        put(positions.BrokerID, "9999");
        put(positions.InvestorID, investor);
        engine.handle(connection, {RequestKind::QryInvestorPosition, ++nextId, positions, {}});
        CThostFtdcQryTradingAccountField account = {};
        put(account.BrokerID, "9999");
        put(account.InvestorID, investor);
        engine.handle(connection, {RequestKind::QryTradingAccount, ++nextId, account, {}});
        engine.disconnect(connection);
        all.insert(all.end(), seen.notices.begin(), seen.notices.end());
        if (trades) *trades += seen.trades;
        if (refusals) *refusals += seen.refusals;
    }
    return all;
}

}  // namespace

TEST(JournalReplay, ADayCarriedOutAgainFromItsJournalIsTheSameDay) {
    const std::vector<std::string> investors = {"8001", "8002", "8003"};
    const std::string folder = freshFolder();
    auto first = journaledEngine(folder);
    std::mt19937 random(20250106);
    std::vector<Transcript> sinks(6);
    std::vector<std::pair<int, std::string>> sessions;  // connection, investor
    int orderRef = 0;
    for (int step = 0; step < 600; ++step) {
        if (sessions.size() < 3 || random() % 40 == 0) {  // a session comes
            const std::string& investor = investors[random() % investors.size()];
            int connection = first->connect(&sinks[sessions.size() % sinks.size()]);
            logIn(*first, connection, investor, THOST_TERT_QUICK);
            sessions.emplace_back(connection, investor);
        }
        const size_t pick = random() % sessions.size();
        const auto [connection, investor] = sessions[pick];
        const bool copper = random() % 2 == 0;
        const double reference = copper ? 75000 : 2700, tick = copper ? 10 : 1;
        if (random() % 5 == 0) {  // a cancel of an order, perhaps long done
            CThostFtdcInputOrderActionField cancel = {};
            put(cancel.BrokerID, "9999");
            put(cancel.InvestorID, investor);
            put(cancel.OrderSysID, std::to_string(100001 + int(random() % 200)));
            cancel.ActionFlag = THOST_FTDC_AF_Delete;
            first->handle(connection, {RequestKind::OrderAction, ++nextId, cancel, {}});
        } else {
            char direction = random() % 2 ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
            char offset = random() % 3 == 0 ? THOST_FTDC_OF_Close : THOST_FTDC_OF_Open;
            double price = reference + tick * (int(random() % 9) - 4);
            auto order = limitOrder(copper ? "cu2501" : "m2505", direction, offset, price, 1 + int(random() % 3),
                                    std::to_string(++orderRef));
            put(order.InvestorID, investor);
            put(order.UserID, investor);
            first->handle(connection, {RequestKind::OrderInsert, ++nextId, order, {}});
        }
        if (random() % 50 == 0) {  // a session goes
            first->disconnect(connection);
            sessions.erase(sessions.begin() + long(pick));
        }
        testClock().advance(int64_t(random() % 700));
    }
    // Taken before the first engine asks for the day, which it journals too.
    first->flushJournal();
    const std::string copy = freshFolder("-copy");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::copy(entry.path(), copy + entry.path().filename().string());
    int trades = 0, refusals = 0;
    const auto asFirstSaw = dayAsSeen(*first, investors, &trades, &refusals);
    ASSERT_GT(asFirstSaw.size(), 300u) << "a busy day";
    EXPECT_GT(trades, 50) << "with fills";
    EXPECT_GT(refusals, 20) << "and refusals";

    auto again = journaledEngine(copy);
    const auto asSeenAgain = dayAsSeen(*again, investors);
    ASSERT_EQ(asSeenAgain.size(), asFirstSaw.size());
    for (size_t i = 0; i < asFirstSaw.size(); ++i) ASSERT_TRUE(asSeenAgain[i] == asFirstSaw[i]) << "notice " << i;
}

TEST(JournalReplay, LoginsTheAccountsNowRefuseAreLogged) {
    const struct {
        const char* accounts;  // "" for the bundled ones, the day's
        size_t refusedLines;
    } cases[] = {
        {"", 0},
        {"broker = \"9999\"\n[[investors]]\nid = \"8003\"\npassword = \"sim8003\"\n", 1},
    };
    for (const auto& c : cases) {
        const std::string folder = freshFolder();
        {
            auto day = journaledEngine(folder);
            Transcript seen;
            logIn(*day, day->connect(&seen), "8002", THOST_TERT_QUICK);
        }
        FrontSource source;
        source.address = testAddress();
        source.journalFolder = folder;
        if (*c.accounts) {
            source.accountsFile = folder + "accounts.toml";
            std::ofstream(source.accountsFile) << c.accounts;
        }
        std::vector<std::string> lines;
        makeServedEngine(source, sharedTestClock(), [&](const std::string& line) { lines.push_back(line); });
        size_t refused = 0;
        for (const std::string& line : lines)
            refused += line.find("1 logins it holds as accepted are refused by these accounts") != std::string::npos;
        EXPECT_EQ(refused, c.refusedLines) << (*c.accounts ? "other accounts" : "the day's accounts");
    }
}
