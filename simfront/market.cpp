#include "simfront/market.h"

#include <algorithm>

namespace simfront {

void Market::traded(double price, int lots, bool buyerOpens, bool sellerOpens) {
    if (volume == 0) openPrice = highestPrice = lowestPrice = price;
    highestPrice = std::max(highestPrice, price);
    lowestPrice = std::min(lowestPrice, price);
    volume += lots;
    turnover += price * instrument->record.VolumeMultiple * lots;
    if (buyerOpens && sellerOpens) openInterest += lots;
    if (!buyerOpens && !sellerOpens) openInterest = std::max(0.0, openInterest - lots);
}

}  // namespace simfront
