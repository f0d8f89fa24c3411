/*
 * Keeps a position's figures as lots are opened and closed. Opening adds to today's bucket,
 * closing takes a proportional share of a bucket's cost and margin, and both add to the leg's
 * totals for the day. The OpenLot queues are a separate account that openLots and closeLots don't
 * touch, so callers must keep them in step.
 */
#include "simfront/position.h"

#include "simfront/instrument.h"

#include <algorithm>

namespace simfront {

bool PositionLeg::inUse() const {
    return total() != 0 || yesterdayAtStart != 0 || openVolume != 0 || closeVolume != 0 || frozenMargin != 0 ||
           yesterday.frozen != 0 || today.frozen != 0;
}

// Closing 4 lots against lots of 3 and 5 drops the first and leaves 4 in the second. Volume beyond
// what the queue holds is ignored.
void closeOpenLots(std::deque<OpenLot>& lots, int volume, double price, int multiplier) {
    while (volume > 0 && !lots.empty()) {
        OpenLot& lot = lots.front();
        int taken = std::min(volume, lot.volume);
        lot.volume -= taken;
        lot.closeVolume += taken;
        lot.closeAmount += price * multiplier * taken;
        volume -= taken;
        if (lot.volume == 0) lots.pop_front();
    }
}

double bucketProfit(const PositionLeg& leg, const PositionBucket& bucket, double lastPrice, int multiplier) {
    double value = lastPrice * multiplier * bucket.volume;
    return leg.isLong ? value - bucket.cost : bucket.cost - value;
}

void openLots(PositionLeg& leg, const Instrument& instrument, double price, int volume) {
    char direction = leg.isLong ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
    double amount = price * instrument.record.VolumeMultiple * volume;
    leg.today.volume += volume;
    leg.today.cost += amount;
    leg.today.margin += instrument.margin(direction, price, volume);
    leg.openVolume += volume;
    leg.openAmount += amount;
}

double closeLots(PositionLeg& leg, PositionBucket& bucket, const Instrument& instrument, double price, int volume,
                 int frozenToo) {
    // Worked out before the volume shrinks: closing 1 of 4 lots that cost 40000 takes 10000. The
    // bucket must not be empty, as its volume is the divisor.
    double share = double(volume) / bucket.volume;
    double costPart = bucket.cost * share;
    double marginPart = bucket.margin * share;
    double amount = price * instrument.record.VolumeMultiple * volume;
    bucket.volume -= volume;
    bucket.frozen -= frozenToo;
    bucket.cost -= costPart;
    bucket.margin -= marginPart;
    if (bucket.volume == 0) {
        bucket.cost = 0;  // no rounding remainder is left behind an empty bucket
        bucket.margin = 0;
    }
    leg.closeVolume += volume;
    leg.closeAmount += amount;
    double profit = leg.isLong ? amount - costPart : costPart - amount;
    leg.closeProfit += profit;
    return profit;
}

}  // namespace simfront
