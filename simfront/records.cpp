/*
 * Translates the engine's positions and account figures into CTP answer records. Each record
 * starts zeroed, so a field that is left out for a given part reads as 0. A position record first
 * picks the lots of the requested part, then fills volumes, day figures and money from them; an
 * account record takes most of its amounts from one call to the state's figures.
 */
#include "simfront/records.h"

#include "simfront/engine_state.h"
#include "simfront/wire_names.h"

namespace simfront {
namespace {

// The lots the record covers, summed over the parts it takes in.
PositionBucket partOf(const PositionLeg& leg, PositionPart part) {
    if (part == PositionPart::Today) return leg.today;
    if (part == PositionPart::Yesterday) return leg.yesterday;
    // Starts from a copy of yesterday's bucket and adds today's, so the leg itself stays
    // unchanged.
    PositionBucket sum = leg.yesterday;
    sum.volume += leg.today.volume;
    sum.frozen += leg.today.frozen;
    sum.cost += leg.today.cost;
    sum.margin += leg.today.margin;
    return sum;
}

// Day figures (opens, closes, profit, commission, frozen margin) belong to
// today's record when a position is reported in two parts.
bool carriesDayFigures(PositionPart part) { return part != PositionPart::Yesterday; }

// With 3 lots left from yesterday and 2 from today, Position and TodayPosition are 5 and 2 for
// All, 2 and 2 for Today, 3 and 0 for Yesterday. YdPosition comes from yesterdayAtStart, not from
// the lots left in yesterday's bucket.
void fillVolumes(CThostFtdcInvestorPositionField& r, const PositionLeg& leg, const PositionBucket& lots,
                 PositionPart part) {
    r.YdPosition = part == PositionPart::Today ? 0 : leg.yesterdayAtStart;
    r.Position = lots.volume;
    r.TodayPosition = part == PositionPart::Yesterday ? 0 : leg.today.volume;
    // A long position is closed by selling: its frozen close lots are short-frozen.
    (leg.isLong ? r.ShortFrozen : r.LongFrozen) = lots.frozen;
}

void fillDayFigures(CThostFtdcInvestorPositionField& r, const PositionLeg& leg) {
    r.OpenVolume = leg.openVolume;
    r.CloseVolume = leg.closeVolume;
    r.OpenAmount = leg.openAmount;
    r.CloseAmount = leg.closeAmount;
    r.FrozenMargin = leg.frozenMargin;
    r.FrozenCommission = leg.frozenCommission;
    r.Commission = leg.commission;
    r.CloseProfit = leg.closeProfit;
    r.CloseProfitByDate = leg.closeProfit;
    r.CloseProfitByTrade = leg.closeProfit;
}

}  // namespace

CThostFtdcInvestorPositionField positionRecord(const EngineState& s, const Investor& investor, const PositionLeg& leg,
                                               const Instrument& instrument, PositionPart part) {
    CThostFtdcInvestorPositionField r = {};
    PositionBucket lots = partOf(leg, part);
    double last = s.lastPrice(instrument);
    setText(r.InstrumentID, instrument.id());
    setText(r.BrokerID, s.broker);
    setText(r.InvestorID, investor.id);
    r.PosiDirection = leg.isLong ? THOST_FTDC_PD_Long : THOST_FTDC_PD_Short;
    r.HedgeFlag = THOST_FTDC_HF_Speculation;
    // A record for All is dated today as well; only the Yesterday part is marked as history.
    r.PositionDate = part == PositionPart::Yesterday ? THOST_FTDC_PSD_History : THOST_FTDC_PSD_Today;
    fillVolumes(r, leg, lots, part);
    if (carriesDayFigures(part)) fillDayFigures(r, leg);
    // The mirror of the day figures: with two parts, PreMargin goes on yesterday's record alone,
    // so adding up both records counts it once.
    if (part != PositionPart::Today) r.PreMargin = leg.preMargin;
    r.PositionCost = lots.cost;
    r.OpenCost = lots.cost;
    r.UseMargin = lots.margin;
    r.ExchangeMargin = lots.margin;
    // Profit is worked out for the chosen lots only, at the same last price that is reported as
    // SettlementPrice.
    r.PositionProfit = bucketProfit(leg, lots, last, instrument.record.VolumeMultiple);
    r.PreSettlementPrice = instrument.referencePrice;
    r.SettlementPrice = last;
    setText(r.TradingDay, s.tradingDay);
    r.SettlementID = 1;
    r.MarginRateByMoney = leg.isLong ? instrument.record.LongMarginRatio : instrument.record.ShortMarginRatio;
    return r;
}

CThostFtdcTradingAccountField accountRecord(const EngineState& s, const Investor& investor) {
    AccountFigures f = s.figures(investor);
    CThostFtdcTradingAccountField r = {};
    setText(r.BrokerID, s.broker);
    setText(r.AccountID, investor.id);
    r.PreBalance = investor.preBalance;
    // Sums both legs of every holding, starting from the zero set by the initializer.
    for (const auto& [id, h] : investor.holdings) r.PreMargin += h.longLeg.preMargin + h.shortLeg.preMargin;
    r.FrozenMargin = f.frozenMargin;
    r.FrozenCommission = f.frozenCommission;
    r.CurrMargin = f.currMargin;
    r.Commission = f.commission;
    r.CloseProfit = f.closeProfit;
    r.PositionProfit = f.positionProfit;
    r.Balance = f.balance;
    r.Available = f.available;
    // The quota never goes below zero: with Available at -500, it is 0 while Available still shows
    // -500.
    r.WithdrawQuota = f.available > 0 ? f.available : 0;
    setText(r.TradingDay, s.tradingDay);
    r.SettlementID = 1;
    r.ExchangeMargin = f.currMargin;
    return r;
}

}  // namespace simfront
