/*
 * Screens the fields of a new order and splits a close order's lots between yesterday's and
 * today's. checkOrderFields tests the single-character flags first, then price, then volume, and
 * returns the first error met. planClose works apart from it, as it also needs the position. No
 * state is kept between calls.
 */
#include "simfront/validation.h"

#include "simfront/errors.h"
#include "simfront/field_text.h"
#include "simfront/wire_names.h"

#include <algorithm>

namespace simfront {

// Twelve characters at most keep the value far inside int64_t, so the loop needs no overflow test.
// Read `number` only on true: "12a" returns false but leaves 12 in it, while empty or overlong
// text leaves it untouched.
bool parseOrderRef(std::string_view orderRef, int64_t& number) {
    std::string_view text = withoutSpaces(orderRef);
    if (text.empty() || text.size() > 12) return false;
    number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

bool isMarketPriceType(char orderPriceType) {
    return orderPriceType == THOST_FTDC_OPT_AnyPrice || orderPriceType == THOST_FTDC_OPT_BestPrice;
}

namespace {

bool knownOffset(char offset) {
    return offset == THOST_FTDC_OF_Open || offset == THOST_FTDC_OF_Close || offset == THOST_FTDC_OF_ForceClose ||
           offset == THOST_FTDC_OF_CloseToday || offset == THOST_FTDC_OF_CloseYesterday;
}

bool knownTimeCondition(char condition) {
    return condition == THOST_FTDC_TC_IOC || condition == THOST_FTDC_TC_GFD || condition == THOST_FTDC_TC_GTC;
}

int checkPrice(const CThostFtdcInputOrderField& order, const Instrument& instrument) {
    bool touch = order.ContingentCondition == THOST_FTDC_CC_Touch;
    // The stop price is held to the tick only; the day's limits below apply to the limit price
    // alone.
    if (touch && !onTick(order.StopPrice, instrument.record.PriceTick)) return kBadField;
    if (isMarketPriceType(order.OrderPriceType)) {
        // A touch order turns into a market order when triggered, on any exchange.
        return touch || instrument.allowsMarketOrders() ? kNoError : kBadField;
    }
    if (order.OrderPriceType != THOST_FTDC_OPT_LimitPrice) return kBadField;
    double price = order.LimitPrice;
    if (!onTick(price, instrument.record.PriceTick)) return kBadField;
    // A millionth of a tick absorbs floating-point rounding: with a tick of 0.2 the slack is
    // 0.0000002, so a price right at a limit passes and one a tick beyond fails.
    double tolerance = instrument.record.PriceTick * 1e-6;
    if (price > instrument.upperLimit + tolerance || price < instrument.lowerLimit - tolerance) return kBadField;
    return kNoError;
}

int checkVolume(const CThostFtdcInputOrderField& order, const Instrument& instrument) {
    bool market = isMarketPriceType(order.OrderPriceType);
    int low = market ? instrument.record.MinMarketOrderVolume : instrument.record.MinLimitOrderVolume;
    int high = market ? instrument.record.MaxMarketOrderVolume : instrument.record.MaxLimitOrderVolume;
    int volume = order.VolumeTotalOriginal;
    // Both bounds are inclusive: with a range of 1 to 500, 1 and 500 pass, 0 and 501 fail.
    return volume < low || volume > high ? kBadField : kNoError;
}

}  // namespace

int checkOrderFields(const CThostFtdcInputOrderField& order, const Instrument& instrument) {
    if (order.Direction != THOST_FTDC_D_Buy && order.Direction != THOST_FTDC_D_Sell) return kBadField;
    if (!knownOffset(order.CombOffsetFlag[0]) || !knownTimeCondition(order.TimeCondition)) return kBadField;
    if (order.ContingentCondition != THOST_FTDC_CC_Immediately && order.ContingentCondition != THOST_FTDC_CC_Touch)
        return kBadField;
    if (int error = checkPrice(order, instrument)) return error;
    return checkVolume(order, instrument);
}

int planClose(const PositionLeg& leg, const Instrument& instrument, char offset, int volume, CloseLots& plan) {
    // Cleared first, so a refused close leaves no lots from an earlier plan.
    plan = CloseLots{};
    if (instrument.isShfe()) {
        if (offset == THOST_FTDC_OF_CloseToday) {
            if (leg.today.available() < volume) return kOverCloseTodayPosition;
            plan.today = volume;
            return kNoError;
        }
        if (leg.yesterday.available() < volume) return kOverCloseYesterdayPosition;
        plan.yesterday = volume;
        return kNoError;
    }
    if (leg.yesterday.available() + leg.today.available() < volume) return kOverClosePosition;
    // With 3 lots available from yesterday and 4 from today, closing 5 takes 3 and then 2.
    plan.yesterday = std::min(volume, leg.yesterday.available());
    plan.today = volume - plan.yesterday;
    return kNoError;
}

}  // namespace simfront
