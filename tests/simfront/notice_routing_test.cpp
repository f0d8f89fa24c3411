// A notice of an investor's private flow reaches every session logged in as
// that investor, and no other: through logins, a login as someone else and
// disconnections.
#include "simfront/engine.h"
#include "support/sim_harness.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace simtest;

namespace {

// Counts the private-flow notices (numbered ones) a connection receives.
struct CountingSink final : wire::NoticeSink {
    void deliver(const wire::Notice& notice) override {
        if (notice.flowSequence > 0) ++flowNotices;
    }
    int flowNotices = 0;
};

class Routing : public ::testing::Test {
protected:
    Routing() {
        simfront::Settings settings = simfront::parseSimAddress(testAddress("liquidity=0"));
        engine = std::make_unique<simfront::Engine>(settings, simfront::loadEngineData(settings), sharedTestClock());
    }

    int connect(CountingSink& sink) { return engine->connect(&sink); }

    // Authenticates first, as the demo investor 8001 must.
    void login(int connection, const std::string& investor) {
        engine->handle(connection, {wire::RequestKind::Authenticate, 0, demoAuthentication(investor), {}});
        CThostFtdcReqUserLoginField req = {};
        put(req.BrokerID, "9999");
        put(req.UserID, investor);
        put(req.Password, passwordOf(investor));
        wire::Request request{wire::RequestKind::UserLogin, 1, req, {}};
        request.flow.mode = THOST_TERT_QUICK;  // only what comes from now on
        engine->handle(connection, request);
        CThostFtdcSettlementInfoConfirmField confirm = {};
        put(confirm.BrokerID, "9999");
        put(confirm.InvestorID, investor);
        engine->handle(connection, {wire::RequestKind::SettlementInfoConfirm, 2, confirm, {}});
    }

    // One resting order of the investor: one numbered notice to each of its sessions.
    void restingOrder(int connection, const std::string& investor) {
        CThostFtdcInputOrderField order =
            limitOrder("cu2501", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 70000, 1, std::to_string(++orderRef));
        put(order.InvestorID, investor);
        put(order.UserID, investor);
        engine->handle(connection, {wire::RequestKind::OrderInsert, 3, order, {}});
    }

    std::unique_ptr<simfront::Engine> engine;
    int orderRef = 0;
};

}  // namespace

TEST_F(Routing, NoticesGoToTheSessionsOfTheirInvestorOnly) {
    CountingSink a1, a2, b, idle;
    int a1Id = connect(a1), a2Id = connect(a2), bId = connect(b);
    connect(idle);  // never logs in
    login(a1Id, "8001");
    login(a2Id, "8001");
    login(bId, "8002");

    restingOrder(a1Id, "8001");
    EXPECT_GT(a1.flowNotices, 0);
    EXPECT_EQ(a2.flowNotices, a1.flowNotices) << "every session of the investor";
    EXPECT_EQ(b.flowNotices, 0) << "not another investor's";
    EXPECT_EQ(idle.flowNotices, 0) << "not a session without a login";

    // a2 logs in as 8002 instead: it now gets 8002's notices, not 8001's.
    const int perOrder = a1.flowNotices;
    login(a2Id, "8002");
    restingOrder(a1Id, "8001");
    EXPECT_EQ(a1.flowNotices, 2 * perOrder);
    EXPECT_EQ(a2.flowNotices, perOrder) << "no longer 8001's";
    restingOrder(bId, "8002");
    EXPECT_EQ(a2.flowNotices, 2 * perOrder) << "8002's now";
    EXPECT_EQ(b.flowNotices, perOrder);

    // After a disconnection the investor's other sessions still get theirs.
    engine->disconnect(bId);
    restingOrder(a2Id, "8002");
    EXPECT_EQ(a2.flowNotices, 3 * perOrder);
    EXPECT_EQ(b.flowNotices, perOrder) << "nothing after its disconnection";
}
