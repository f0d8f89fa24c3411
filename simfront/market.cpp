/*
 * Runs one instrument's market: the maker's opening quotes, the best price levels and the day's
 * trade figures. Before open, bestLevels works out the maker's quote from the settings; afterwards
 * it asks the book. Both paths use openingQuoteTicks, so opening alone does not change the maker's
 * prices.
 */
#include "simfront/market.h"

#include <algorithm>
#include <cmath>

namespace simfront {

int64_t Market::openingQuoteTicks(char direction, const Settings& settings) const {
    // With reference 3500, tick 5 and a spread of 2, the reference is 700 ticks, the bid 698
    // (3490) and the ask 702 (3510).
    int64_t reference = llround(instrument->referencePrice / instrument->record.PriceTick);
    return direction == THOST_FTDC_D_Buy ? reference - settings.spreadTicks : reference + settings.spreadTicks;
}

void Market::open(const Settings& settings) {
    if (opened) return;
    // Set even when no maker quotes, so that bestLevels reads the book from here on.
    opened = true;
    if (!quotesAtOpen(settings)) return;
    maker = std::make_unique<MakerQuotes>();
    double tick = instrument->record.PriceTick;
    for (SimOrder* quote : {&maker->bid, &maker->ask}) {
        char direction = quote == &maker->bid ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
        quote->instrument = instrument;
        quote->record.Direction = direction;
        quote->record.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
        quote->record.OrderStatus = THOST_FTDC_OST_NoTradeQueueing;
        quote->record.VolumeTotal = settings.liquidityVolume;
        quote->priceTicks = openingQuoteTicks(direction, settings);
        quote->record.LimitPrice = roundToTick(double(quote->priceTicks) * tick, tick);
        book.add(quote);
    }
}

std::size_t Market::bestLevels(char direction, OrderBook::Level* out, std::size_t count,
                               const Settings& settings) const {
    if (opened) return book.bestLevels(direction, out, count);
    // Nothing reached the book yet: it holds the maker's quote alone, if any.
    if (count == 0 || !quotesAtOpen(settings)) return 0;
    out[0].ticks = openingQuoteTicks(direction, settings);
    out[0].volume = settings.liquidityVolume;
    return 1;
}

void Market::traded(double price, int lots, bool buyerOpens, bool sellerOpens) {
    // Zero volume marks the day's first trade, so this must run before the lots are added.
    if (volume == 0) openPrice = highestPrice = lowestPrice = price;
    highestPrice = std::max(highestPrice, price);
    lowestPrice = std::min(lowestPrice, price);
    volume += lots;
    turnover += price * instrument->record.VolumeMultiple * lots;
    // With 100 open, a trade of 3 lots gives 103 when both sides open and 97 when both close;
    // otherwise a position only changes hands.
    if (buyerOpens && sellerOpens) openInterest += lots;
    if (!buyerOpens && !sellerOpens) openInterest = std::max(0.0, openInterest - lots);
}

}  // namespace simfront
