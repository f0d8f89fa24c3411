// Order actions: cancel (ActionFlag '0') and, when the settings allow it,
// modify (ActionFlag '3'). The order is found by ExchangeID and OrderSysID, or
// by FrontID, SessionID and OrderRef; OrderRefs compare as numbers and
// OrderSysIDs without their leading spaces.
#include "simfront/engine_state.h"
#include "simfront/errors.h"
#include "simfront/order_records.h"
#include "simfront/wire_names.h"
#include "simfront/time_text.h"
#include "simfront/validation.h"

#include <algorithm>
#include <cmath>

namespace simfront {
namespace {

// An action that names the exchange must name the order's.
bool onExchangeNamed(const EngineState& s, const DayOrders::Entry& order, const CThostFtdcInputOrderActionField& in) {
    std::string exchange = textOf(in.ExchangeID);
    return exchange.empty() || exchange == s.orders.instrumentOf(order).exchange();
}

// The number of the order whose OrderSysID, without its leading spaces, is
// `sysId`, or -1.
int64_t orderBySysId(const EngineState& s, const std::string& sysId) {
    int64_t sysNumber = 0;
    if (!parseOrderRef(sysId, sysNumber)) return -1;  // the same digits rule
    int64_t number = sysNumber - EngineState::kFirstOrderSysId;
    if (number < 0 || number >= int64_t(s.orders.size())) return -1;
    return std::to_string(sysNumber) == sysId ? number : -1;  // "0100001" is not "100001"
}

// The number of the investor's order the action names, or -1.
int64_t findOrder(const EngineState& s, const Investor& investor, const CThostFtdcInputOrderActionField& in) {
    std::string sysId = trimmed(textOf(in.OrderSysID));
    if (!sysId.empty()) {
        int64_t number = orderBySysId(s, sysId);
        if (number < 0) return -1;
        const DayOrders::Entry& order = s.orders.entry(std::size_t(number));
        return order.owner == &investor && onExchangeNamed(s, order, in) ? number : -1;
    }
    int64_t ref = 0;
    if (!parseOrderRef(textOf(in.OrderRef), ref)) return -1;
    return s.orders.find({&investor, in.FrontID, in.SessionID, ref});
}

void rejectAction(EngineState& s, Session& session, int requestId, const CThostFtdcInputOrderActionField& in,
                  int error) {
    s.answer(session, NoticeKind::RspOrderAction, requestId, error, in);
    Notice notice;
    notice.kind = NoticeKind::ErrRtnOrderAction;
    notice.hasRspInfo = true;
    notice.rspInfo = rspInfo(error);
    notice.body = actionRecord(s, session, in, errorText(error));
    s.publish(*session.investor, std::move(notice));
}

// The new price must pass the same checks as a new order's.
int checkModify(const SimOrder& order, const CThostFtdcInputOrderActionField& in) {
    CThostFtdcInputOrderField probe = {};
    const CThostFtdcOrderField& r = order.record;
    probe.Direction = r.Direction;
    probe.CombOffsetFlag[0] = r.CombOffsetFlag[0];
    probe.TimeCondition = r.TimeCondition;
    probe.ContingentCondition = r.ContingentCondition;
    probe.StopPrice = r.StopPrice;
    probe.OrderPriceType = r.OrderPriceType;
    probe.LimitPrice = in.LimitPrice > 0 ? in.LimitPrice : r.LimitPrice;
    probe.VolumeTotalOriginal = r.VolumeTotal;
    if (in.VolumeChange != 0) return kUnsupportedFunction;  // only the price of a working order can change
    if (in.LimitPrice > 0 && isMarketPriceType(r.OrderPriceType))
        return kBadField;  // an order at any price has no price to change
    return checkOrderFields(probe, *order.instrument);
}

}  // namespace

void EngineState::actOnOrder(Session& session, const Request& request) {
    const auto& in = std::get<CThostFtdcInputOrderActionField>(request.body);
    if (!session.investor) {
        answer(session, NoticeKind::RspOrderAction, request.requestId, kNotLoggedIn, in);
        return;
    }
    if (in.ActionFlag != THOST_FTDC_AF_Delete && in.ActionFlag != THOST_FTDC_AF_Modify)
        return rejectAction(*this, session, request.requestId, in, kBadOrderActionField);
    if (in.ActionFlag == THOST_FTDC_AF_Modify && !settings.allowModify)
        return rejectAction(*this, session, request.requestId, in, kUnsupportedFunction);
    int64_t number = findOrder(*this, *session.investor, in);
    if (number < 0) return rejectAction(*this, session, request.requestId, in, kOrderNotFound);
    SimOrder* order = orders.working(std::size_t(number));
    if (!order || !order->isActive())
        return rejectAction(*this, session, request.requestId, in, kUnsuitableOrderStatus);
    if (in.ActionFlag == THOST_FTDC_AF_Delete) return cancelOrder(*order, clock.nowMs());
    if (int error = checkModify(*order, in)) return rejectAction(*this, session, request.requestId, in, error);
    modifyOrder(*order, in.LimitPrice);
}

// A modified order loses its place in the queue, as a new order at the new price.
void EngineState::modifyOrder(SimOrder& order, double newPrice) {
    if (newPrice <= 0 || isMarketPriceType(order.record.OrderPriceType)) {
        // Nothing to change; the order's notice still shows the front took the
        // request, as it does for every action carried out.
        setText(order.record.UpdateTime, timeText(clock.nowMs()));
        publishOrder(order);
        return;
    }
    Market& m = marketOf(*order.instrument);
    m.book.remove(&order);
    double tick = order.instrument->record.PriceTick;
    if (order.isOpen()) {
        Holding& holding = order.owner->holding(*order.instrument);
        PositionLeg& leg = order.record.Direction == THOST_FTDC_D_Buy ? holding.longLeg : holding.shortLeg;
        leg.frozenMargin -= order.frozenMarginPerLot * order.remaining();
        order.frozenMarginPerLot = order.instrument->margin(order.record.Direction, newPrice, 1);
        leg.frozenMargin += order.frozenMarginPerLot * order.remaining();
    }
    order.record.LimitPrice = newPrice;
    order.priceTicks = llround(newPrice / tick);
    setText(order.record.UpdateTime, timeText(clock.nowMs()));
    publishOrder(order);
    if (!order.waitingTouch) execute(order);
}

}  // namespace simfront
