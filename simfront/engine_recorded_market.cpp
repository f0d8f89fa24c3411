// A recorded tick moves an instrument's market: its levels become the
// market's liquidity, and a resting order that a level reaches trades with it
// at the order's own price, as it would have traded with the order that
// reached it.
#include "simfront/engine_state.h"
#include "simfront/wire_names.h"

#include <cmath>
#include <memory>

namespace simfront {
namespace {

// Sets the level's liquidity order; false for an empty level.
bool placeLevel(SimOrder& level, const Market& market, char direction, double price, int volume) {
    if (volume <= 0 || !(price > 0)) return false;
    const Instrument& instrument = *market.instrument;
    double tick = instrument.record.PriceTick;
    level = SimOrder{};
    level.instrument = &instrument;
    level.record.Direction = direction;
    level.record.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
    level.record.OrderStatus = THOST_FTDC_OST_NoTradeQueueing;
    level.record.VolumeTotal = volume;
    level.priceTicks = llround(price / tick);
    level.record.LimitPrice = roundToTick(double(level.priceTicks) * tick, tick);
    return true;
}

}  // namespace

void EngineState::applyRecordedTick(const RecordedTick& t) {
    Market* m = market(t.instrument);
    if (!m) return;  // an instrument the front does not trade
    if (!m->recorded) {
        m->recorded = true;
        if (m->maker) {
            m->book.remove(&m->maker->bid);
            m->book.remove(&m->maker->ask);
        }
        m->recordedLevels = std::make_unique<RecordedLevels>();
    }
    RecordedLevels& levels = *m->recordedLevels;
    for (SimOrder& level : levels.bids) m->book.remove(&level);
    for (SimOrder& level : levels.asks) m->book.remove(&level);
    // Each level enters as an order would: what it reaches trades, the rest rests.
    for (int i = 0; i < RecordedTick::kLevels; ++i)
        if (placeLevel(levels.asks[i], *m, THOST_FTDC_D_Sell, t.ask[i], t.askVolume[i])) execute(levels.asks[i]);
    for (int i = 0; i < RecordedTick::kLevels; ++i)
        if (placeLevel(levels.bids[i], *m, THOST_FTDC_D_Buy, t.bid[i], t.bidVolume[i])) execute(levels.bids[i]);
    if (t.last > 0) m->lastPrice = t.last;
    checkTouchOrders(*m);
    marketChanged(*m);
}

}  // namespace simfront
