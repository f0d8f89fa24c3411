// The adapter as a host uses it, through its facade, on our trader API client
// and the simulated front: what the front does reaches the host as it should.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <string>

#include "support/sim_harness.h"
#include "nuvtrade/NUVTradeAdapterDN.h"
#include "integration/waiting_host.h"
#include "support/recording_host.h"
#include "support/scoped_workdir.h"

namespace {

using Entry = RecordingHost::Entry;
using Kind = RecordingHost::Kind;

// 26 fields: a limit order of the host's layout.
std::string orderCommand(const std::string& local, const std::string& contract, char direction, int volume,
                         const std::string& price) {
    // Fields not set stay empty but still take their place, so the line always has 26 fields and
    // 25 separators. A host reading by position depends on that.
    std::string f[26];
    f[0] = "ORDER001", f[1] = local, f[6] = "SHFE", f[15] = contract, f[16] = direction;
    f[17] = std::to_string(volume), f[18] = price, f[20] = "1", f[24] = "1", f[25] = "1";
    std::string line = f[0];
    // Starts at 1 because field 0 already opens the line; starting at 0 would repeat it and shift
    // the other fields.
    for (int i = 1; i < 26; ++i) line += "@" + f[i];
    return line;
}

std::string cancelCommand(const std::string& local, const std::string& sysID, const std::string& contract) {
    std::string f[26];
    // The positions differ from an order's: field 15 holds the order's system number here and the
    // contract moves to field 17, while an order has the contract in 15 and the volume in 17.
    f[0] = "CANCEL01", f[1] = local, f[6] = "SHFE", f[15] = sysID, f[17] = contract;
    std::string line = f[0];
    for (int i = 1; i < 26; ++i) line += "@" + f[i];
    return line;
}

// Body field of a layout-A message.
std::string bodyField(const std::string& message, int index) {
    // Drops everything up to the \x01 that ends the header, then cuts one field per turn, so the
    // index counts from 0. For the body `a@b@c`, index 1 gives `b`. The index must be below the
    // number of fields: past the end `find` gives npos, adding 1 makes it 0, and the last field
    // comes back again.
    std::string body = message.substr(message.find('\x01') + 1);
    for (int i = 0; i < index; ++i) body = body.substr(body.find('@') + 1);
    return body.substr(0, body.find('@'));
}

class FacadeOnSim : public ::testing::Test {
protected:
    void SetUp() override {
        simtest::testClock();
        // Has to come before the two config files, whose paths are relative to the working
        // directory.
        workDir = std::make_unique<testsupport::ScopedWorkDir>("nuvsim-work");
        ASSERT_TRUE(
            testsupport::writeFile("config/NUVContracts.cfg", "SHFE,zz2501\n"));  // mapped, unknown to the front
        simtest::writeFrontConfig(simtest::authOf("8001"));                       // the demo investor authenticates
    }
    void TearDown() override {
        // Null when a test ended before it made an adapter. The adapter is stopped before the
        // directory is dropped.
        if (adapter) {
            adapter->stop();
            adapter->Dispose();
        }
        workDir.reset();
    }

    // The settings are appended directly to `query_rate=100`, so they must begin with an
    // ampersand, as in `&liquidity=0`.
    void startAdapter(const std::string& settings = "") {
        adapter = std::make_unique<NUVTradeInterface::NUVTradeAdapterDN>(100);
        adapter->init(host, simtest::testAddress("query_rate=100" + settings), "9999", "8001", "unused");
        adapter->start();
        ASSERT_TRUE(host->waitEvent(NUVTRADE_EVENT_CONNECTED));
    }
    // The two steps are in sequence: the instruments are asked for only once the settlement is
    // confirmed, and orders are placed only after the list has ended.
    void loginAndDownload() {
        ASSERT_EQ(NUVTRADE_CALL_SENT,
                  adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001," + simtest::passwordOf("8001")));
        ASSERT_TRUE(host->waitEvent(NUVTRADE_EVENT_SETTLEMENT_CONFIRMED));
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, ""));
        ASSERT_TRUE(host->waitEvent(NUVTRADE_EVENT_INSTRUMENTS_END));
    }

    // Made with the fixture, one per test, so it holds everything from the first connection on.
    std::shared_ptr<WaitingHost> host = std::make_shared<WaitingHost>();
    std::unique_ptr<NUVTradeInterface::NUVTradeAdapterDN> adapter;
    std::unique_ptr<testsupport::ScopedWorkDir> workDir;
};

TEST_F(FacadeOnSim, WrongPasswordIsEvent4WithTheFrontsError) {
    startAdapter();
    // Even a wrong password counts as sent; the refusal comes from the front as an event.
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,wrong"));
    auto refused = host->waitEvent(NUVTRADE_EVENT_LOGIN_FAILED);
    ASSERT_TRUE(refused);
    // Request 1 was the authentication that went before.
    EXPECT_EQ("Failed to login, errorcode=3 errormsg=CTP:不合法的登录 requestid=2 chain=1", refused->text);
    for (const Entry& e : host->events()) EXPECT_NE(NUVTRADE_EVENT_LOGGED_IN, e.code);
    // The host may try again, with the right password.
    ASSERT_EQ(NUVTRADE_CALL_SENT,
              adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001," + simtest::passwordOf("8001")));
    // The retry runs on the same adapter and connection, which shows that a refused login leaves
    // both usable.
    EXPECT_TRUE(host->waitEvent(NUVTRADE_EVENT_SETTLEMENT_CONFIRMED));
}

TEST_F(FacadeOnSim, FilledOrderIsReportedAndItsCancelRefused) {
    startAdapter();
    loginAndDownload();
    int32_t orderID = 0;
    // The limit of 75100 lies above the market maker's offer of 75020, so the order fills at once,
    // and at the better price of 75020.
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(orderCommand("G101", "SQ-cu2501", '1', 1, "75100"), orderID));
    // The number comes from the host's own identifier: G101 gives 101.
    EXPECT_EQ(101, orderID);
    // Both waits match the start of the message up to the \x01, with the result 00000, so a
    // rejected order cannot satisfy them.
    auto accepted = host->waitMessage("ORDER001@G101@@@00000@@@@\x01");
    auto fill = host->waitMessage("FILCST01@G101@@@00000@@@@\x01");
    ASSERT_TRUE(accepted && fill);
    EXPECT_EQ("3", bodyField(accepted->text, 21));
    EXPECT_EQ("SQ-cu2501", bodyField(fill->text, 7));
    EXPECT_EQ("75020", bodyField(fill->text, 10));  // the market maker's offer

    // The system number is known only from the front's answer, so the cancel cannot be built
    // before the accepted message has come.
    const std::string sysID = bodyField(accepted->text, 4);
    // The call succeeds because the cancel was sent. That the filled order can no longer be
    // cancelled shows in the message that follows, with result 20014.
    EXPECT_EQ(0, adapter->cancelOrder(cancelCommand("G101", sysID, "SQ-cu2501")));
    EXPECT_TRUE(host->waitMessage("CANCEL01@G101@@@20014@@@@\x01"));
}

TEST_F(FacadeOnSim, OrderForAnInstrumentTheFrontLacksIsRejectedTwice) {
    startAdapter();
    loginAndDownload();
    int32_t orderID = 0;
    // `SetUp` maps zz2501 in the contracts config, so the adapter lets the order through and the
    // rejection comes from the front.
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(orderCommand("G101", "SQ-zz2501", '1', 1, "100"), orderID));
    // The front answers a rejected insert through both callbacks.
    EXPECT_TRUE(host->waitMessage("ORDER001@G101@@@20000@@@@\x01", 2));
}

TEST_F(FacadeOnSim, TwoUsersTradeWithEachOther) {
    startAdapter("&liquidity=0");
    loginAndDownload();
    // Uses the same settings as the adapter's address, so that both users meet on one front.
    simtest::Client seller(simtest::testAddress("query_rate=100&liquidity=0"));
    seller.open("8002");
    ASSERT_EQ(0, seller.insert(simtest::limitOrder("cu2501", THOST_FTDC_D_Sell, THOST_FTDC_OF_Open, 75010, 2, "1")));
    // Waits until the sell order has been reported twice before the buyer acts. The sell must
    // already rest in the book, because the expected price is that of the resting order: the buyer
    // offers up to 75050 and pays 75010.
    ASSERT_TRUE(seller.spi.waitCount("OnRtnOrder", 2));

    int32_t orderID = 0;
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(orderCommand("G101", "SQ-cu2501", '1', 2, "75050"), orderID));
    auto fill = host->waitMessage("FILCST01@G101@");
    ASSERT_TRUE(fill);
    // Both orders are for 2, so a single fill takes the whole volume.
    EXPECT_EQ("2", bodyField(fill->text, 9));
    EXPECT_EQ("75010", bodyField(fill->text, 10));
    EXPECT_TRUE(seller.spi.waitCount("OnRtnTrade", 1));

    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_POSITIONS, "SQ-cu2501"));
    // The end event follows the last position, so the scan below sees the complete answer.
    ASSERT_TRUE(host->waitEvent(NUVTRADE_EVENT_POSITIONS_END));
    // Other positions may be listed too; one whose text begins with the expected fields is enough.
    bool todayLong = false;
    for (const Entry& e : host->events())
        if (e.code == NUVTRADE_EVENT_POSITION && e.text.rfind("SQ-cu2501@9999@8001@2@1@1@", 0) == 0) todayLong = true;
    EXPECT_TRUE(todayLong) << "a long position of today in cu2501, under its host code";
}

}  // namespace
