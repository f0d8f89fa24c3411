// Matching: an order trades with the book's best opposite orders while their
// prices cross, at the resting order's price; what is left rests, or is
// cancelled for immediate-or-cancel and market orders.
#include "simfront/engine_state.h"
#include "simfront/front_number.h"
#include "simfront/order_records.h"
#include "simfront/order_texts.h"
#include "simfront/wire_names.h"
#include "simfront/time_text.h"
#include "simfront/validation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace simfront {
namespace {

void settleOpen(SimOrder& order, Holding& holding, double price, int volume, const TThostFtdcTradeIDType& tradeId) {
    PositionLeg& leg = order.record.Direction == THOST_FTDC_D_Buy ? holding.longLeg : holding.shortLeg;
    leg.frozenMargin -= order.frozenMarginPerLot * volume;
    leg.frozenCommission -= order.frozenCommissionPerLot * volume;
    openLots(leg, *order.instrument, price, volume);
    leg.commission += order.instrument->commission(price, volume);
    OpenLot& lot = leg.todayLots.emplace_back();
    // Both fields as the order's record and the trade's hold them: a new lot's are zeros.
    std::memcpy(lot.tradeId, tradeId, sizeof lot.tradeId);
    std::memcpy(lot.openDate, order.record.TradingDay, sizeof lot.openDate);
    lot.price = price;
    lot.volume = volume;
}

void settleClose(SimOrder& order, Holding& holding, double price, int volume) {
    PositionLeg& leg = order.record.Direction == THOST_FTDC_D_Sell ? holding.longLeg : holding.shortLeg;
    int fromYesterday = std::min(volume, order.frozenYesterday);
    int fromToday = volume - fromYesterday;
    int multiplier = order.instrument->record.VolumeMultiple;
    if (fromYesterday > 0) {
        closeLots(leg, leg.yesterday, *order.instrument, price, fromYesterday, fromYesterday);
        closeOpenLots(leg.yesterdayLots, fromYesterday, price, multiplier);
    }
    if (fromToday > 0) {
        closeLots(leg, leg.today, *order.instrument, price, fromToday, fromToday);
        closeOpenLots(leg.todayLots, fromToday, price, multiplier);
    }
    order.frozenYesterday -= fromYesterday;
    order.frozenToday -= fromToday;
    leg.commission += order.instrument->commission(price, volume);
}

}  // namespace

// Books one side of a trade and sends its order and trade notices.
static void fill(EngineState& s, SimOrder& order, double price, int volume, const TThostFtdcTradeIDType& tradeId) {
    CThostFtdcOrderField& r = order.record;
    r.VolumeTraded += volume;
    r.VolumeTotal -= volume;
    if (order.isLiquidity()) return;
    Holding& holding = order.owner->holding(*order.instrument);
    if (order.isOpen())
        settleOpen(order, holding, price, volume, tradeId);
    else
        settleClose(order, holding, price, volume);
    r.OrderStatus = r.VolumeTotal == 0 ? THOST_FTDC_OST_AllTraded : THOST_FTDC_OST_PartTradedQueueing;
    putStatusText(r.StatusMsg, r.VolumeTotal == 0 ? kTextAllTraded : kTextPartTraded);
    putTimeText(r.UpdateTime, s.clock.nowMs());
    s.publishOrder(order);
    s.publishTrade(order, tradeId, price, volume);
}

// True when a fill-or-kill order cannot be filled whole: 10 lots with 7 in reach trade nothing.
// The execute loop asks before every trade, but each trade lowers the remaining and the reachable
// volume alike, so an order that passed once keeps passing.
static bool fillOrKillFails(const Market& market, const SimOrder& order) {
    return order.record.VolumeCondition == THOST_FTDC_VC_CV &&
           market.book.volumeWithin(order.record.Direction, order.priceTicks) < order.remaining();
}

// An exhausted quote comes back at full volume, at its own price or, when a
// resting order now sits there, one tick behind it, so the book never crosses.
static void replenishMakerQuote(Market& market, SimOrder& quote, const Settings& settings) {
    if (!settings.liquidity || quote.remaining() > 0 || market.recorded) return;
    double tick = market.instrument->record.PriceTick;
    int64_t reference = llround(market.instrument->referencePrice / tick);
    bool bid = quote.record.Direction == THOST_FTDC_D_Buy;
    int64_t ticks = bid ? reference - settings.spreadTicks : reference + settings.spreadTicks;
    while (market.book.bestMatch(quote.record.Direction, ticks)) ticks += bid ? -1 : 1;
    quote.priceTicks = ticks;
    quote.record.LimitPrice = roundToTick(double(ticks) * tick, tick);
    quote.record.VolumeTotal = settings.liquidityVolume;
    market.book.add(&quote);
}

void EngineState::execute(SimOrder& order) {
    Market& m = marketOf(*order.instrument);
    m.open(settings);
    double tick = order.instrument->record.PriceTick;
    bool traded = false;
    while (order.remaining() > 0 && !fillOrKillFails(m, order)) {
        SimOrder* resting = m.book.bestMatch(order.record.Direction, order.priceTicks);
        if (!resting) break;
        int volume = std::min(order.remaining(), resting->remaining());
        double price = roundToTick(double(resting->priceTicks) * tick, tick);
        // As the trade's record and the lots carry it: zeros after its NUL.
        TThostFtdcTradeIDType tradeId = {};
        tradeIds.take(tradeId);
        fill(*this, order, price, volume, tradeId);
        fill(*this, *resting, price, volume, tradeId);
        if (resting->remaining() == 0) m.book.remove(resting);
        m.lastPrice = price;
        bool buying = order.record.Direction == THOST_FTDC_D_Buy;
        m.traded(price, volume, (buying ? order : *resting).isOpen(), (buying ? *resting : order).isOpen());
        traded = true;
    }
    if (order.remaining() > 0) {
        if (order.immediateOrCancel || order.record.VolumeCondition == THOST_FTDC_VC_CV)
            cancelOrder(order, clock.nowMs());
        else
            m.book.add(&order);
    }
    if (m.maker) {
        replenishMakerQuote(m, m.maker->bid, settings);
        replenishMakerQuote(m, m.maker->ask, settings);
    }
    marketChanged(m);
    if (traded) checkTouchOrders(m);
}

void EngineState::cancelOrder(SimOrder& order, int64_t nowMs) {
    Market& m = marketOf(*order.instrument);
    m.book.remove(&order);
    marketChanged(m);
    m.waitingTouch.erase(std::remove(m.waitingTouch.begin(), m.waitingTouch.end(), &order), m.waitingTouch.end());
    Holding& holding = order.owner->holding(*order.instrument);
    int left = order.remaining();
    if (order.isOpen()) {
        PositionLeg& leg = order.record.Direction == THOST_FTDC_D_Buy ? holding.longLeg : holding.shortLeg;
        leg.frozenMargin -= order.frozenMarginPerLot * left;
        leg.frozenCommission -= order.frozenCommissionPerLot * left;
    } else {
        PositionLeg& leg = order.record.Direction == THOST_FTDC_D_Sell ? holding.longLeg : holding.shortLeg;
        leg.yesterday.frozen -= order.frozenYesterday;
        leg.today.frozen -= order.frozenToday;
        order.frozenYesterday = order.frozenToday = 0;
    }
    CThostFtdcOrderField& r = order.record;
    r.OrderStatus = THOST_FTDC_OST_Canceled;
    order.waitingTouch = false;
    putStatusText(r.StatusMsg, kTextCancelled);
    putTimeText(r.CancelTime, nowMs);
    putTimeText(r.UpdateTime, nowMs);
    publishOrder(order);
}

// A touch order is triggered once the last price reaches its StopPrice: at or
// above it for a buy, at or below it for a sell. Triggered orders trade at
// once, which may move the last price and trigger more.
void EngineState::checkTouchOrders(Market& m) {
    for (;;) {
        auto due = std::find_if(m.waitingTouch.begin(), m.waitingTouch.end(), [&](const SimOrder* o) {
            double tolerance = o->instrument->record.PriceTick * 1e-6;
            return o->record.Direction == THOST_FTDC_D_Buy ? m.lastPrice >= o->record.StopPrice - tolerance
                                                           : m.lastPrice <= o->record.StopPrice + tolerance;
        });
        if (due == m.waitingTouch.end()) return;
        SimOrder& order = **due;
        m.waitingTouch.erase(due);
        order.waitingTouch = false;
        order.record.OrderStatus = THOST_FTDC_OST_NoTradeQueueing;
        putStatusText(order.record.StatusMsg, kTextNoTrade);
        putTimeText(order.record.ActiveTime, clock.nowMs());
        publishOrder(order);
        execute(order);
    }
}

}  // namespace simfront
