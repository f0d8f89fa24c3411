// A finished order gives its slot to the next order and keeps only what
// finds it; the order query reads its record back from its last notice. The
// answers must still be the orders' last notices byte for byte, and actions
// on a finished order must not reach the order now working in its old slot.
#include "simfront/engine.h"
#include "support/sim_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace simtest;

namespace {

// The text into the field, cut to leave its NUL (the field is zeroed).
template <size_t N>
void copyInto(char (&field)[N], const std::string& text) {
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

struct Recorder final : wire::NoticeSink {
    void deliver(const wire::Notice& notice) override { notices.push_back(notice); }
    std::vector<wire::Notice> notices;
};

// 8002 (no client authentication) on a front of its own, the engine in
// process, the market maker quoting m2505 at 2698 / 2702, 50 lots each.
class Day {
public:
    explicit Day(const std::string& settings = "allow_modify=1") {
        simfront::Settings s = simfront::parseSimAddress(testAddress(settings));
        engine = std::make_unique<simfront::Engine>(s, simfront::loadEngineData(s), sharedTestClock());
        connection = engine->connect(&sink);
        CThostFtdcReqUserLoginField login = {};
        copyInto(login.BrokerID, "9999");
        copyInto(login.UserID, "8002");
        copyInto(login.Password, passwordOf("8002"));
        wire::Request request{wire::RequestKind::UserLogin, ++requestId, login, {}};
        request.flow.mode = THOST_TERT_QUICK;
        engine->handle(connection, request);
        CThostFtdcSettlementInfoConfirmField confirm = {};
        copyInto(confirm.BrokerID, "9999");
        copyInto(confirm.InvestorID, "8002");
        engine->handle(connection, {wire::RequestKind::SettlementInfoConfirm, ++requestId, confirm, {}});
        const auto* answer = std::get_if<CThostFtdcRspUserLoginField>(&sink.notices.front().body);
        frontId = answer ? answer->FrontID : 0;
        sessionId = answer ? answer->SessionID : 0;
    }

    void insert(CThostFtdcInputOrderField order) {
        copyInto(order.InvestorID, "8002");
        copyInto(order.UserID, "8002");
        engine->handle(connection, {wire::RequestKind::OrderInsert, ++requestId, order, {}});
        testClock().advance(1000);  // each order's times its own
    }

    void act(CThostFtdcInputOrderActionField action) {
        copyInto(action.BrokerID, "9999");
        copyInto(action.InvestorID, "8002");
        copyInto(action.UserID, "8002");
        engine->handle(connection, {wire::RequestKind::OrderAction, ++requestId, action, {}});
        testClock().advance(1000);
    }

    CThostFtdcInputOrderActionField bySessionRef(const std::string& ref, char flag = THOST_FTDC_AF_Delete) const {
        CThostFtdcInputOrderActionField a = {};
        a.FrontID = frontId;
        a.SessionID = sessionId;
        copyInto(a.OrderRef, ref);
        copyInto(a.InstrumentID, "m2505");
        a.ActionFlag = flag;
        return a;
    }

    CThostFtdcInputOrderActionField bySystemId(const std::string& ref) const {
        CThostFtdcInputOrderActionField a = {};
        copyInto(a.ExchangeID, "DCE");
        copyInto(a.OrderSysID, wire::trimmed(last(ref).OrderSysID));
        copyInto(a.InstrumentID, "m2505");
        a.ActionFlag = THOST_FTDC_AF_Delete;
        return a;
    }

    // The last order notice of the order with the reference.
    CThostFtdcOrderField last(const std::string& ref) const {
        CThostFtdcOrderField found = {};
        for (const wire::Notice& n : sink.notices)
            if (const auto* r = std::get_if<CThostFtdcOrderField>(&n.body))
                if (n.kind == wire::NoticeKind::RtnOrder && ref == r->OrderRef) found = *r;
        return found;
    }

    std::vector<CThostFtdcOrderField> queryOrders() {
        CThostFtdcQryOrderField q = {};
        copyInto(q.BrokerID, "9999");
        copyInto(q.InvestorID, "8002");
        const int id = ++requestId;
        engine->handle(connection, {wire::RequestKind::QryOrder, id, q, {}});
        std::vector<CThostFtdcOrderField> found;
        for (const wire::Notice& n : sink.notices)
            if (n.kind == wire::NoticeKind::RspQryOrder && n.requestId == id)
                if (const auto* r = std::get_if<CThostFtdcOrderField>(&n.body)) found.push_back(*r);
        return found;
    }

    // The error of the last action refusal the request got, or 0.
    int refusalOf(int request) const {
        for (const wire::Notice& n : sink.notices)
            if (n.kind == wire::NoticeKind::RspOrderAction && n.requestId == request) return n.rspInfo.ErrorID;
        return 0;
    }

    size_t orderNoticesSince(size_t from) const {
        size_t count = 0;
        for (size_t i = from; i < sink.notices.size(); ++i) count += sink.notices[i].kind == wire::NoticeKind::RtnOrder;
        return count;
    }

    Recorder sink;
    std::unique_ptr<simfront::Engine> engine;
    int connection = 0;
    int requestId = 0;
    int frontId = 0, sessionId = 0;
};

CThostFtdcInputOrderField buy(double price, int volume, const std::string& ref) {
    return limitOrder("m2505", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, price, volume, ref);
}

CThostFtdcInputOrderField touchBuy(double stopPrice, const std::string& ref) {
    CThostFtdcInputOrderField o = buy(0, 1, ref);
    o.OrderPriceType = THOST_FTDC_OPT_BestPrice;
    o.ContingentCondition = THOST_FTDC_CC_Touch;
    o.StopPrice = stopPrice;
    return o;
}

CThostFtdcInputOrderActionField modifyTo(CThostFtdcInputOrderActionField action, double price) {
    action.LimitPrice = price;
    return action;
}

void expectSameRecord(const CThostFtdcOrderField& got, const CThostFtdcOrderField& want, const std::string& what) {
    EXPECT_STREQ(got.OrderRef, want.OrderRef) << what;
    EXPECT_EQ(got.OrderStatus, want.OrderStatus) << what;
    EXPECT_EQ(got.VolumeTraded, want.VolumeTraded) << what;
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << what << ": the order's last notice, byte for byte";
}

}  // namespace

TEST(FinishedOrders, AnswerTheQueryAsTheirLastNoticeWhateverWayTheyFinished) {
    static const struct {
        const char* what;
        const char* ref;
        std::function<void(Day&)> run;
        char status;  // its last state; 0: refused, not one of the day's orders
        int volumeTraded;
    } cases[] = {
        {"filled at once", "1", [](Day& d) { d.insert(buy(2702, 2, "1")); }, THOST_FTDC_OST_AllTraded, 2},
        {"partly filled, the rest cancelled", "2",
         [](Day& d) {
             d.insert(buy(2702, 60, "2"));  // the maker's 48 lots left at 2702, then it steps back
             d.act(d.bySessionRef("2"));
         },
         THOST_FTDC_OST_Canceled, 48},
        {"queued, then cancelled by its system id", "3",
         [](Day& d) {
             d.insert(buy(2690, 1, "3"));
             d.act(d.bySystemId("3"));
         },
         THOST_FTDC_OST_Canceled, 0},
        {"refused: its price is off the tick", "4", [](Day& d) { d.insert(buy(2700.5, 1, "4")); }, 0, 0},
        {"a touch order reached at once, filled", "5", [](Day& d) { d.insert(touchBuy(2700, "5")); },
         THOST_FTDC_OST_AllTraded, 1},
        {"a touch order cancelled while it waits", "6",
         [](Day& d) {
             d.insert(touchBuy(2800, "6"));
             d.act(d.bySessionRef("6"));
         },
         THOST_FTDC_OST_Canceled, 0},
        {"modified up to the offer, filled", "7",
         [](Day& d) {
             d.insert(buy(2690, 3, "7"));
             d.act(modifyTo(d.bySessionRef("7", THOST_FTDC_AF_Modify), 2710));
         },
         THOST_FTDC_OST_AllTraded, 3},
        {"modified, then cancelled", "8",
         [](Day& d) {
             d.insert(buy(2680, 1, "8"));
             d.act(modifyTo(d.bySessionRef("8", THOST_FTDC_AF_Modify), 2685));
             d.act(d.bySessionRef("8"));
         },
         THOST_FTDC_OST_Canceled, 0},
        {"fill and kill, the rest cancelled at once", "9",
         [](Day& d) {
             CThostFtdcInputOrderField o = buy(2712, 100, "9");  // the maker's 46 lots left at 2703
             o.TimeCondition = THOST_FTDC_TC_IOC;
             d.insert(o);
         },
         THOST_FTDC_OST_Canceled, 46},
    };
    Day day;
    std::vector<std::string> accepted;
    for (const auto& c : cases) {
        c.run(day);
        const CThostFtdcOrderField last = day.last(c.ref);
        EXPECT_EQ(last.OrderStatus, c.status) << c.what;
        EXPECT_EQ(last.VolumeTraded, c.volumeTraded) << c.what;
        if (c.status != 0) accepted.push_back(c.ref);
    }
    // A resting order after them all: it works in a slot a finished one left.
    day.insert(buy(2650, 1, "10"));
    accepted.push_back("10");

    const std::vector<CThostFtdcOrderField> answered = day.queryOrders();
    ASSERT_EQ(answered.size(), accepted.size());
    for (size_t i = 0; i < answered.size(); ++i) expectSameRecord(answered[i], day.last(accepted[i]), accepted[i]);
    EXPECT_EQ(answered.back().OrderStatus, THOST_FTDC_OST_NoTradeQueueing);
}

TEST(FinishedOrders, StayFoundAndUntouchableOnceOtherOrdersWorkInTheirSlots) {
    Day day;
    // Forty orders filled one after another, each taking the slot the one
    // before it left; then a hundred resting ones, the first in that slot
    // (and enough of them that the index of references grows).
    constexpr int kFilled = 40, kResting = 100;
    for (int i = 1; i <= kFilled; ++i) day.insert(buy(2702, 1, std::to_string(i)));
    for (int i = kFilled + 1; i <= kFilled + kResting; ++i) day.insert(buy(2600 + i % 50, 1, std::to_string(i)));

    // Every action on a finished order is refused as finished, by either key,
    // and reaches none of the working orders.
    for (int i = 1; i <= kFilled; ++i) {
        const std::string ref = std::to_string(i);
        for (const auto& action : {day.bySessionRef(ref), day.bySystemId(ref)}) {
            const size_t before = day.sink.notices.size();
            day.act(action);
            EXPECT_EQ(day.refusalOf(day.requestId), 26) << ref;
            EXPECT_EQ(day.orderNoticesSince(before), 0u) << ref;
        }
    }

    std::vector<CThostFtdcOrderField> answered = day.queryOrders();
    ASSERT_EQ(answered.size(), size_t(kFilled + kResting));
    for (int i = 0; i < kFilled + kResting; ++i) {
        const std::string ref = std::to_string(i + 1);
        expectSameRecord(answered[size_t(i)], day.last(ref), ref);
        EXPECT_EQ(answered[size_t(i)].OrderStatus,
                  i < kFilled ? THOST_FTDC_OST_AllTraded : THOST_FTDC_OST_NoTradeQueueing)
            << ref;
    }

    // The working ones are found by their references and cancelled, each
    // once; their slots then serve the next orders.
    for (int i = kFilled + 1; i <= kFilled + kResting; ++i) day.act(day.bySessionRef(std::to_string(i)));
    day.insert(buy(2640, 1, std::to_string(kFilled + kResting + 1)));
    answered = day.queryOrders();
    ASSERT_EQ(answered.size(), size_t(kFilled + kResting + 1));
    for (int i = kFilled; i < kFilled + kResting; ++i) {
        const std::string ref = std::to_string(i + 1);
        EXPECT_EQ(answered[size_t(i)].OrderStatus, THOST_FTDC_OST_Canceled) << ref;
        expectSameRecord(answered[size_t(i)], day.last(ref), ref);
    }
    expectSameRecord(answered.back(), day.last(std::to_string(kFilled + kResting + 1)), "the newest");
}
