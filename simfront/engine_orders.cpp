// New orders: the front's checks, freezing margin or lots, acceptance notices.
#include "simfront/engine_state.h"
#include "simfront/errors.h"
#include "simfront/field_text.h"
#include "simfront/front_number.h"
#include "simfront/order_records.h"
#include "simfront/order_texts.h"
#include "simfront/wire_names.h"
#include "simfront/validation.h"

#include <algorithm>
#include <cmath>

namespace simfront {
namespace {

// Takes a new order from the request to matching. insertOrder runs the checks first, and a refusal
// ends there as an answer and a published error notice. An order that passes raises the highest
// references, gets its record, freezes margin or lots, is published, takes its OrderSysID, is
// published again, and then waits for its touch price or executes. Checked carries the market, the
// reference and the lots to close from the checks to the later steps, so what is frozen is what
// was checked.
PositionLeg& openingLeg(Holding& h, char direction) { return direction == THOST_FTDC_D_Buy ? h.longLeg : h.shortLeg; }

// A sell closes long lots, a buy closes short ones.
PositionLeg& closingLeg(Holding& h, char direction) { return direction == THOST_FTDC_D_Sell ? h.longLeg : h.shortLeg; }

// The price an open order's margin is frozen at: its limit, or the daily
// limit that a market order could trade at.
double freezePrice(const CThostFtdcInputOrderField& in, const Instrument& instrument) {
    if (!isMarketPriceType(in.OrderPriceType)) return in.LimitPrice;
    return in.Direction == THOST_FTDC_D_Buy ? instrument.upperLimit : instrument.lowerLimit;
}

// When error is kNoError, market and orderRef are set, and close is filled for a closing order
// only. After a refusal the other fields may be half filled and are not read.
struct Checked {
    int error = kNoError;
    Market* market = nullptr;
    int64_t orderRef = 0;
    bool numbered = false;  // sent without a reference: the front gave it orderRef
    CloseLots close;
};

int checkOrderRef(const Session& session, const CThostFtdcInputOrderField& in, Checked& c) {
    std::string_view text = withoutSpaces(fieldText(in.OrderRef));
    if (text.empty()) {
        // After reference 7 a blank one becomes 8; insertOrder then raises the maximum as for a
        // sent reference.
        c.orderRef = session.maxOrderRef + 1;  // the front numbers orders sent without a reference
        c.numbered = true;
        return kNoError;
    }
    if (!parseOrderRef(text, c.orderRef)) return kBadField;
    // References must rise within a session but may skip: after 7, a 7 or a 3 is refused and a 20
    // passes.
    return c.orderRef <= session.maxOrderRef ? kDuplicateOrderRef : kNoError;
}

int checkFunds(EngineState& s, Investor& investor, const CThostFtdcInputOrderField& in, const Instrument& instrument) {
    double price = freezePrice(in, instrument);
    int volume = in.VolumeTotalOriginal;
    double needed = instrument.margin(in.Direction, price, volume) + instrument.commission(price, volume);
    // Funds that match the need exactly are enough: with 5000 available, an order needing 5000
    // passes.
    return s.figures(investor).available < needed ? kInsufficientMoney : kNoError;
}

// The first failing check decides the error, in this order: settlement, instrument, reference,
// fields, then funds or lots. The session must already have an investor.
Checked checkNewOrder(EngineState& s, Session& session, const CThostFtdcInputOrderField& in) {
    Checked c;
    Investor& investor = *session.investor;
    if (!investor.settlementConfirmed) {
        c.error = kSettlementNotConfirmed;
        return c;
    }
    c.market = s.market(fieldText(in.InstrumentID));
    if (!c.market) {
        c.error = kInstrumentNotFound;
        return c;
    }
    const Instrument& instrument = *c.market->instrument;
    // Each assignment is also the test, which works because success is zero; the fields are not
    // checked once the reference has failed.
    if ((c.error = checkOrderRef(session, in, c)) || (c.error = checkOrderFields(in, instrument))) return c;
    if (in.CombOffsetFlag[0] == THOST_FTDC_OF_Open) {
        c.error = checkFunds(s, investor, in, instrument);
        return c;
    }
    Holding& holding = investor.holding(instrument);
    c.error =
        planClose(closingLeg(holding, in.Direction), instrument, in.CombOffsetFlag[0], in.VolumeTotalOriginal, c.close);
    return c;
}

// Checks nothing itself: it relies on checkFunds or planClose having passed. The order keeps the
// amounts per lot, its leg gets the total: 3 lots at 1000 each add 3000 to frozenMargin.
void freeze(SimOrder& order, const CThostFtdcInputOrderField& in, const CloseLots& close) {
    const Instrument& instrument = *order.instrument;
    Holding& holding = order.owner->holding(instrument);
    if (order.isOpen()) {
        double price = freezePrice(in, instrument);
        order.frozenMarginPerLot = instrument.margin(in.Direction, price, 1);
        order.frozenCommissionPerLot = instrument.commission(price, 1);
        PositionLeg& leg = openingLeg(holding, in.Direction);
        leg.frozenMargin += order.frozenMarginPerLot * in.VolumeTotalOriginal;
        leg.frozenCommission += order.frozenCommissionPerLot * in.VolumeTotalOriginal;
        return;
    }
    PositionLeg& leg = closingLeg(holding, in.Direction);
    order.frozenYesterday = close.yesterday;
    order.frozenToday = close.today;
    leg.yesterday.frozen += close.yesterday;
    leg.today.frozen += close.today;
}

// The answer goes to the sending session alone, while the published notice reaches each of the
// investor's sessions.
void reject(EngineState& s, Session& session, int requestId, const CThostFtdcInputOrderField& in, int error) {
    s.answer(session, NoticeKind::RspOrderInsert, requestId, error, in);
    Notice notice;
    notice.kind = NoticeKind::ErrRtnOrderInsert;
    notice.hasRspInfo = true;
    notice.rspInfo = rspInfo(error);
    notice.body = in;
    s.publish(*session.investor, std::move(notice));
}

SimOrder& newOrder(EngineState& s, Session& session, const CThostFtdcInputOrderField& in, const Checked& c) {
    SimOrder& order = s.orders.next();
    newOrderRecord(s, session, in, *c.market->instrument, order.record);
    // An order sent without a reference carries the one the front gave it.
    if (c.numbered) setText(order.record.OrderRef, std::to_string(c.orderRef));
    order.instrument = c.market->instrument;
    order.owner = session.investor;
    order.orderRefNumber = c.orderRef;
    s.orders.admit(order);
    double tick = order.instrument->record.PriceTick;
    // Rounding repairs the division: 0.3 / 0.1 comes out just below 3 in doubles, and truncating
    // would give 2 ticks.
    order.priceTicks = llround(freezePrice(in, *order.instrument) / tick);
    order.immediateOrCancel = in.TimeCondition == THOST_FTDC_TC_IOC || isMarketPriceType(in.OrderPriceType);
    order.waitingTouch = in.ContingentCondition == THOST_FTDC_CC_Touch;
    return order;
}

}  // namespace

void EngineState::insertOrder(Session& session, const Request& request) {
    const CThostFtdcInputOrderField& in = std::get<CThostFtdcInputOrderField>(request.body);
    // reject publishes to the session's investor, so a session without one gets the plain answer.
    if (!session.investor) {
        answer(session, NoticeKind::RspOrderInsert, request.requestId, kNotLoggedIn, in);
        return;
    }
    Checked checked = checkNewOrder(*this, session, in);
    if (checked.error) {
        reject(*this, session, request.requestId, in, checked.error);
        return;
    }
    session.maxOrderRef = checked.orderRef;
    // Another session may be ahead: if the investor stands at 40 and this order is 3, 40 stays.
    session.investor->maxOrderRef = std::max(session.investor->maxOrderRef, checked.orderRef);
    SimOrder& order = newOrder(*this, session, in, checked);
    freeze(order, in, checked.close);
    publishOrder(order);  // 'a': the front has it, the exchange not yet
    // Taken once per accepted order, which keeps order number i at kFirstOrderSysId + i: number 3
    // has 100004.
    orderSysIds.take(order.record.OrderSysID);
    order.record.OrderSubmitStatus = THOST_FTDC_OSS_Accepted;
    order.record.OrderStatus = order.waitingTouch ? THOST_FTDC_OST_NotTouched : THOST_FTDC_OST_NoTradeQueueing;
    if (order.waitingTouch)
        putStatusText(order.record.StatusMsg, kTextNotTouched);
    else
        putStatusText(order.record.StatusMsg, kTextNoTrade);
    publishOrder(order);
    if (order.waitingTouch) {
        checked.market->waitingTouch.push_back(&order);
        // Checked at once, since the touch condition may already hold.
        checkTouchOrders(*checked.market);
    } else {
        execute(order);
    }
}

}  // namespace simfront
