/*
 * Finds or makes an investor's holding in an instrument, and sums the holdings into account
 * figures. The figures are computed afresh on each call from the legs and the last prices, so no
 * running total has to be kept in step.
 */
#include "simfront/account.h"

#include "simfront/instrument.h"

namespace simfront {

// The pointer map is tried first, then the map by id. A second object with a known id gets the
// existing holding, which keeps its first instrument pointer.
Holding& Investor::holding(const Instrument& instrument) {
    auto known = holdingOf.find(&instrument);
    if (known != holdingOf.end()) return *known->second;
    Holding& h = holdings[instrument.id()];
    if (!h.instrument) {
        h.instrument = &instrument;
        h.longLeg.isLong = true;
        h.shortLeg.isLong = false;
    }
    holdingOf.emplace(&instrument, &h);
    return h;
}

namespace {

void addLeg(AccountFigures& f, const PositionLeg& leg, double lastPrice, int multiplier) {
    f.currMargin += leg.yesterday.margin + leg.today.margin;
    f.frozenMargin += leg.frozenMargin;
    f.frozenCommission += leg.frozenCommission;
    f.commission += leg.commission;
    f.closeProfit += leg.closeProfit;
    f.positionProfit +=
        bucketProfit(leg, leg.yesterday, lastPrice, multiplier) + bucketProfit(leg, leg.today, lastPrice, multiplier);
}

}  // namespace

AccountFigures accountFigures(const Investor& investor, const LastPriceFn& lastPrice) {
    AccountFigures f;
    for (const auto& [id, h] : investor.holdings) {
        double last = lastPrice(*h.instrument);
        int multiplier = h.instrument->record.VolumeMultiple;
        addLeg(f, h.longLeg, last, multiplier);
        addLeg(f, h.shortLeg, last, multiplier);
    }
    // Pre-balance 1000, close profit 50, position profit -20 and commission 5 give 1025; margin
    // 300, frozen margin 100 and frozen commission 1 leave 624 available.
    f.balance = investor.preBalance + f.closeProfit + f.positionProfit - f.commission;
    f.available = f.balance - f.currMargin - f.frozenMargin - f.frozenCommission;
    return f;
}

}  // namespace simfront
