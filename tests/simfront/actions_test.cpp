// Cancel and modify: finding the order, the cancelled notice, the refusals.
#include "support/sim_harness.h"

using namespace simtest;

namespace {

// Keeps what a later action needs to name the order, copied so that it survives the clearing of
// the client's records.
struct Resting {
    CThostFtdcOrderField order;  // its queued notice
    int frontId, sessionId;
};

// Places a buy of 1 at 2700, below the maker's ask of 2702, so it stays in the book. An insert
// brings two order notices, of which the second is the queued one. Counting from the number seen
// before lets one client place several orders in turn.
Resting restingOrder(Client& client, const std::string& ref) {
    size_t before = client.spi.count("OnRtnOrder");
    EXPECT_EQ(client.insert(limitOrder("m2505", '0', '0', 2700, 1, ref)), 0);
    EXPECT_TRUE(client.spi.waitCount("OnRtnOrder", before + 2));
    auto notices = client.spi.records<CThostFtdcOrderField>("OnRtnOrder");
    const auto& queued = notices.back();
    return {queued, queued.FrontID, queued.SessionID};
}

// Names the order by front, session and OrderRef and leaves the system ID empty. Flag '0' cancels
// and '3' modifies.
CThostFtdcInputOrderActionField bySessionRef(const Resting& r, const std::string& ref, char flag = '0') {
    CThostFtdcInputOrderActionField a = {};
    a.FrontID = r.frontId;
    a.SessionID = r.sessionId;
    put(a.OrderRef, ref);
    put(a.InstrumentID, "m2505");
    a.ActionFlag = flag;
    return a;
}

// Names the order by exchange and system ID instead, with front, session and OrderRef left zero or
// empty.
CThostFtdcInputOrderActionField bySystemId(const std::string& exchange, const std::string& sysId) {
    CThostFtdcInputOrderActionField a = {};
    put(a.ExchangeID, exchange);
    put(a.OrderSysID, sysId);
    put(a.InstrumentID, "m2505");
    a.ActionFlag = '0';
    return a;
}

// Needs at least one character that is not a space: with none the search returns npos, and substr
// throws.
std::string trimmedLeft(const char* text) {
    std::string s = text;
    return s.substr(s.find_first_not_of(' '));
}

// Goes with error 25, when no order matches the action. This text and the next two are compared
// byte for byte with the answer's ErrorMsg.
const std::string kNotFound = "CTP:\xb3\xb7\xb5\xa5\xd5\xd2\xb2\xbb\xb5\xbd\xcf\xe0\xd3\xa6\xb1\xa8\xb5\xa5";
// Goes with error 26, when the order is found but is already filled or cancelled.
const std::string kUnsuitable =
    "CTP:\xb1\xa8\xb5\xa5\xd2\xd1\xc8\xab\xb3\xc9\xbd\xbb\xbb\xf2\xd2\xd1\xb3\xb7\xcf\xfa\xa3\xac"
    "\xb2\xbb\xc4\xdc\xd4\xd9\xb3\xb7";
// Goes with error 27, for a modify on a front that does not allow it.
const std::string kUnsupported = "CTP:\xb2\xbb\xd6\xa7\xb3\xd6\xb5\xc4\xb9\xa6\xc4\xdc";

// Sends the action and returns the order notices and action answers it caused.
void act(Client& client, const CThostFtdcInputOrderActionField& action) {
    // Drops the notices of the insert, so that the counts checked afterwards belong to this action
    // alone.
    client.spi.clear();
    // The 0 only means that the request was sent; a refusal comes later through the callbacks,
    // which the barrier waits for.
    ASSERT_EQ(client.action(action), 0);
    client.barrier();
}

// Expects a refusal to arrive twice with the same error: once as the answer to the request, with
// its number, and once as an error notice that holds the action's record. The order itself must
// give no notice, since it did not change.
void expectRefused(Client& client, int errorId, const std::string& text, const char* what) {
    auto rsp = client.spi.calls("OnRspOrderAction");
    auto err = client.spi.calls("OnErrRtnOrderAction");
    ASSERT_EQ(rsp.size(), 1u) << what;
    ASSERT_EQ(err.size(), 1u) << what;
    for (const Call* c : {&rsp[0], &err[0]}) {
        EXPECT_EQ(c->info.ErrorID, errorId) << what;
        EXPECT_EQ(std::string(c->info.ErrorMsg), text) << what;
    }
    EXPECT_EQ(rsp[0].requestId, client.requestId - 1) << what;  // the barrier took the last number
    EXPECT_EQ(std::get<CThostFtdcOrderActionField>(err[0].body).OrderActionStatus, 'c') << what;
    EXPECT_EQ(client.spi.count("OnRtnOrder"), 0u) << what;
}

// An accepted cancel shows only as one order notice with status '5' for the same system ID. Of the
// cancel time just the length is checked, because its value depends on when the test runs.
void expectCancelled(Client& client, const Resting& r, const char* what) {
    auto notices = client.spi.records<CThostFtdcOrderField>("OnRtnOrder");
    ASSERT_EQ(notices.size(), 1u) << what;
    EXPECT_EQ(notices[0].OrderStatus, '5') << what;
    EXPECT_STREQ(notices[0].OrderSysID, r.order.OrderSysID) << what;
    EXPECT_EQ(std::strlen(notices[0].CancelTime), 8u) << what;
    EXPECT_EQ(client.spi.count("OnRspOrderAction"), 0u) << what << ": no answer for an accepted cancel";
}

// The order was inserted as "123" and is cancelled as "000000000123". The texts differ but both
// are 123 as numbers, so the front has to compare values.
TEST(Cancel, FindsTheOrderBySessionAndOrderRefComparedAsNumbers) {
    Client client(testAddress("order_rate=100"));
    client.open("8001");
    Resting r = restingOrder(client, "123");
    act(client, bySessionRef(r, "000000000123"));  // right-aligned with zeros, as the adapter sends it
    expectCancelled(client, r, "zero-padded OrderRef");
}

// Uses two orders because the first is gone once it is cancelled. The front pads its system IDs
// with leading spaces, and a client may send them back with or without that padding.
TEST(Cancel, FindsTheOrderByExchangeAndSystemIdWithOrWithoutItsSpaces) {
    Client client(testAddress("order_rate=100"));
    client.open("8001");
    Resting spaced = restingOrder(client, "1");
    Resting bare = restingOrder(client, "2");
    act(client, bySystemId("DCE", spaced.order.OrderSysID));
    expectCancelled(client, spaced, "as sent by the front");
    act(client, bySystemId("DCE", trimmedLeft(bare.order.OrderSysID)));
    expectCancelled(client, bare, "without leading spaces");
}

// Separates orders that are not found, error 25, from those found but finished, error 26. Another
// investor's order counts as not found, so the answer does not reveal that it exists.
TEST(Cancel, RefusesUnknownFinishedAndForeignOrders) {
    // Both clients use one address, so that the foreign order stands on the same front.
    std::string address = testAddress("order_rate=100");
    Client client(address), other(address);
    client.open("8001");
    other.open("8002");
    Resting cancelled = restingOrder(client, "1");
    act(client, bySessionRef(cancelled, "1"));
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 1, "2")), 0);  // fills at the maker's ask
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 1));
    Resting foreign = restingOrder(other, "7");
    // Paired by position with the actions below, so an entry added to one list needs its partner
    // at the same place in the other.
    static const struct {
        const char* what;
        int errorId;
    } cases[] = {{"cancelled", 26},
                 {"filled", 26},
                 {"unknown ref", 25},
                 {"unknown system id", 25},
                 {"another investor's", 25},
                 {"system id on another exchange", 25},
                 {"system id with a zero before it", 25}};
    // The last two name the cancelled order by its system ID and still expect 25 instead of 26:
    // the exchange has to match as well, and the system ID is compared as text, so a zero in front
    // makes it a different one. This is unlike OrderRef, where leading zeros do not matter.
    CThostFtdcInputOrderActionField actions[] = {bySessionRef(cancelled, "1"),
                                                 bySessionRef(cancelled, "2"),
                                                 bySessionRef(cancelled, "99"),
                                                 bySystemId("DCE", "999999"),
                                                 bySystemId("DCE", foreign.order.OrderSysID),
                                                 bySystemId("SHFE", cancelled.order.OrderSysID),
                                                 bySystemId("DCE", "0" + trimmedLeft(cancelled.order.OrderSysID))};
    for (size_t i = 0; i < std::size(cases); ++i) {
        act(client, actions[i]);
        expectRefused(client, cases[i].errorId, cases[i].errorId == 25 ? kNotFound : kUnsuitable, cases[i].what);
    }
}

// The order exists and is still open, so the refusal comes from the kind of action and not from
// the search.
TEST(Modify, IsRefusedAsRealFrontsDo) {
    Client client(testAddress("order_rate=100"));
    client.open("8001");
    Resting r = restingOrder(client, "1");
    auto modify = bySessionRef(r, "1", '3');
    modify.LimitPrice = 2699;
    act(client, modify);
    expectRefused(client, 27, kUnsupported, "modify");
}

// One action gives two notices: first the order at its new price and still queued, status '3',
// then the same order filled, status '0', with one trade.
TEST(Modify, ChangesThePriceWhenTheFrontAllowsIt) {
    Client client(testAddress("order_rate=100&allow_modify=1"));
    client.open("8001");
    Resting r = restingOrder(client, "1");
    auto modify = bySessionRef(r, "1", '3');
    modify.LimitPrice = 2702;  // the maker's ask: the modified order trades
    act(client, modify);
    auto notices = client.spi.records<CThostFtdcOrderField>("OnRtnOrder");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].LimitPrice, 2702);
    EXPECT_EQ(notices[0].OrderStatus, '3');
    EXPECT_EQ(notices[1].OrderStatus, '0');
    EXPECT_EQ(client.spi.count("OnRtnTrade"), 1u);
}

TEST(TwoUsers, TradeWithEachOtherOnOneFront) {
    std::string address = testAddress();
    Client seller(address), buyer(address);
    seller.open("8001");
    buyer.open("8002");
    ASSERT_EQ(seller.insert(limitOrder("m2505", '1', '0', 2700, 3, "1")), 0);
    ASSERT_TRUE(seller.spi.waitCount("OnRtnOrder", 2));
    ASSERT_EQ(buyer.insert(limitOrder("m2505", '0', '0', 2700, 2, "1")), 0);
    ASSERT_TRUE(buyer.spi.waitCount("OnRtnTrade", 1));
    ASSERT_TRUE(seller.spi.waitCount("OnRtnTrade", 1));
    auto sold = seller.spi.records<CThostFtdcTradeField>("OnRtnTrade")[0];
    auto bought = buyer.spi.records<CThostFtdcTradeField>("OnRtnTrade")[0];
    EXPECT_STREQ(sold.TradeID, bought.TradeID);
    EXPECT_EQ(sold.Price, 2700);
    EXPECT_EQ(bought.Volume, 2);
    EXPECT_EQ(sold.Direction, '1');
    EXPECT_STREQ(sold.InvestorID, "8001");
    EXPECT_STREQ(bought.InvestorID, "8002");
    auto sellerOrder = seller.spi.last<CThostFtdcOrderField>("OnRtnOrder");
    EXPECT_EQ(sellerOrder.OrderStatus, '1');
    EXPECT_EQ(sellerOrder.VolumeTotal, 1);
    // Each investor sees only its own orders.
    const auto sellerOrders = seller.spi.records<CThostFtdcOrderField>("OnRtnOrder");
    const auto buyerOrders = buyer.spi.records<CThostFtdcOrderField>("OnRtnOrder");
    EXPECT_EQ(sellerOrders.size() + buyerOrders.size(), 6u);
    for (const auto& o : sellerOrders) EXPECT_STREQ(o.InvestorID, "8001");
    for (const auto& o : buyerOrders) EXPECT_STREQ(o.InvestorID, "8002");
}

}  // namespace
