// What the investor did today, as queries answer it: the settlement
// confirmation, the day's orders and trades, and the position details (one
// per open trade still holding lots, and one per line carried over).
#include "simfront/engine_state.h"
#include "simfront/errors.h"
#include "simfront/query_answers.h"
#include "simfront/wire_names.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace simfront {
namespace {

// Identifiers the front writes right-aligned are matched without their blanks.
bool matchesNumber(const std::string& filter, const char* value) {
    // The filter is tested for emptiness before it is trimmed, so one made of blanks alone is not
    // an open filter: it matches only a value that is blank as well.
    return filter.empty() || trimmed(filter) == trimmed(value);
}

// "HH:MM:SS" texts compare as times; an empty bound is open.
bool withinTimes(const std::string& start, const std::string& end, const char* time) {
    // Comparing text works because both sides are zero-padded to the same width: "09:05:00" sorts
    // before "10:00:00", while "9:05:00" would sort after it. Both bounds are inclusive, and a
    // start later than the end matches nothing.
    std::string t = time;
    return (start.empty() || t >= start) && (end.empty() || t <= end);
}

// Builds the record of one lot, marked to the instrument's last price. `yesterday` must say which
// of the leg's two lists the lot came from, since it picks the basis for the by-date profits and
// the margin; the by-trade profits use the lot's own price either way.
CThostFtdcInvestorPositionDetailField detailRecord(const EngineState& s, const Investor& investor,
                                                   const Instrument& instrument, const PositionLeg& leg,
                                                   const OpenLot& lot, bool yesterday) {
    CThostFtdcInvestorPositionDetailField r = {};
    char direction = leg.isLong ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
    int multiplier = instrument.record.VolumeMultiple;
    double last = s.lastPrice(instrument);
    // Yesterday's lots count from the previous settlement price, today's from their own.
    double basis = yesterday ? instrument.referencePrice : lot.price;
    // Turns a price rise into a gain for a long lot and a loss for a short one, in all four
    // profits below.
    double sign = leg.isLong ? 1 : -1;
    setText(r.InstrumentID, instrument.id());
    setText(r.BrokerID, s.broker);
    setText(r.InvestorID, investor.id);
    r.HedgeFlag = THOST_FTDC_HF_Speculation;
    r.Direction = direction;
    setText(r.OpenDate, textOf(lot.openDate));
    setText(r.TradeID, textOf(lot.tradeId));
    r.Volume = lot.volume;
    r.OpenPrice = lot.price;
    setText(r.TradingDay, s.tradingDay);
    r.SettlementID = 1;
    r.TradeType = THOST_FTDC_TRDT_Common;
    setText(r.ExchangeID, instrument.exchange());
    // The closed part's profit is what its closes brought in less what those lots cost. A long lot
    // carried over at 100, with a previous settlement of 110, a multiplier of 10 and 2 lots closed
    // at 115, has a closeAmount of 2300: 2300 - 2200 = 100 by date, 2300 - 2000 = 300 by trade.
    double closedCostByDate = basis * multiplier * lot.closeVolume;
    double closedCostByTrade = lot.price * multiplier * lot.closeVolume;
    r.CloseProfitByDate = sign * (lot.closeAmount - closedCostByDate);
    r.CloseProfitByTrade = sign * (lot.closeAmount - closedCostByTrade);
    // Only the lots still held count here. With 3 left of that same lot and a last price of 112,
    // this gives 2 * 10 * 3 = 60 by date and 12 * 10 * 3 = 360 by trade.
    r.PositionProfitByDate = sign * (last - basis) * multiplier * lot.volume;
    r.PositionProfitByTrade = sign * (last - lot.price) * multiplier * lot.volume;
    // Margin is taken on the basis, not on the last price, so it does not move with the market
    // during the day.
    r.Margin = instrument.margin(direction, basis, lot.volume);
    r.ExchMargin = r.Margin;
    r.MarginRateByMoney = leg.isLong ? instrument.record.LongMarginRatio : instrument.record.ShortMarginRatio;
    r.LastSettlementPrice = instrument.referencePrice;
    r.SettlementPrice = last;
    r.CloseVolume = lot.closeVolume;
    r.CloseAmount = lot.closeAmount;
    return r;
}

}  // namespace

// An investor who has not confirmed today's statement gets an empty answer.
void EngineState::querySettlementConfirm(Session& session, const Request& request) {
    const int id = request.requestId;
    // Has to stay ahead of the dereference below: session.investor is null until a trading login
    // is accepted.
    if (refusedBeforeLogin(*this, session, NoticeKind::RspQrySettlementInfoConfirm, id)) return;
    const Investor& investor = *session.investor;
    std::vector<CThostFtdcSettlementInfoConfirmField> records;
    if (investor.settlementConfirmed) {
        CThostFtdcSettlementInfoConfirmField& r = records.emplace_back();
        setText(r.BrokerID, broker);
        setText(r.InvestorID, investor.id);
        setText(r.ConfirmDate, investor.confirmDate);
        setText(r.ConfirmTime, investor.confirmTime);
    }
    answerAll(*this, session, NoticeKind::RspQrySettlementInfoConfirm, id, records);
}

// Every order the front accepted today, in its current state, in the order
// they came. A working order's record is in its slot; a finished one's is its
// last order notice, read back from the investor's private flow in one pass.
void EngineState::queryOrders(Session& session, const Request& request) {
    const int id = request.requestId;
    if (refusedBeforeLogin(*this, session, NoticeKind::RspQryOrder, id)) return;
    const auto& q = std::get<CThostFtdcQryOrderField>(request.body);
    std::string instrument = textOf(q.InstrumentID), exchange = textOf(q.ExchangeID), sysId = textOf(q.OrderSysID),
                start = textOf(q.InsertTimeStart), end = textOf(q.InsertTimeEnd);
    Investor& investor = *session.investor;
    std::vector<CThostFtdcOrderField> records;
    std::vector<std::pair<int, std::size_t>> finished;  // (last notice, place in records)
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const DayOrders::Entry& e = orders.entry(i);
        if (e.owner != &investor) continue;
        const Instrument& of = orders.instrumentOf(e);
        // Instrument and exchange can be tested now because they come from the day's entry; the
        // other filters need the order's record, which a finished order does not have yet.
        if (!matchesFilter(instrument, of.id()) || !matchesFilter(exchange, of.exchange())) continue;
        if (const SimOrder* working = orders.working(i)) {
            records.push_back(working->record);
        } else {
            // An empty record holds the finished order's place, so the answer keeps the order of
            // arrival once the replay has filled it in.
            finished.emplace_back(int(e.place), records.size());
            records.emplace_back();
        }
    }
    // Orders finish in another sequence than they arrive, and the replay needs ascending notice
    // numbers. If the first three orders ended at notices 9, 4 and 7, the pairs sort to (4,1),
    // (7,2), (9,0), and one pass from notice 4 fills places 1, 2 and 0.
    std::sort(finished.begin(), finished.end());
    if (!finished.empty()) {
        std::size_t k = 0;
        investor.flow.replay(finished.front().first, [&](const Notice& notice) {
            // `k` points at the next notice wanted. The end test must come first, as finished[k]
            // does not exist once every place is filled.
            if (k == finished.size() || notice.flowSequence != finished[k].first) return;
            // std::get throws on another body type, so an entry's place must be the number of an
            // order notice.
            records[finished[k++].second] = std::get<CThostFtdcOrderField>(notice.body);
        });
    }
    // Runs only after the replay: until then a finished order's OrderSysID and InsertTime are
    // blank, and erasing records would shift the places that `finished` refers to.
    std::erase_if(records, [&](const CThostFtdcOrderField& r) {
        return !matchesNumber(sysId, r.OrderSysID) || !withinTimes(start, end, r.InsertTime);
    });
    answerAll(*this, session, NoticeKind::RspQryOrder, id, records);
}

// The day's trades are those of the investor's private flow, marked as
// answers to a query.
void EngineState::queryTrades(Session& session, const Request& request) {
    const int id = request.requestId;
    if (refusedBeforeLogin(*this, session, NoticeKind::RspQryTrade, id)) return;
    const auto& q = std::get<CThostFtdcQryTradeField>(request.body);
    std::string instrument = textOf(q.InstrumentID), exchange = textOf(q.ExchangeID), tradeId = textOf(q.TradeID),
                start = textOf(q.TradeTimeStart), end = textOf(q.TradeTimeEnd);
    std::vector<CThostFtdcTradeField> records;
    // Starts at the first notice, so the trades come out in the sequence they were published.
    session.investor->flow.replay(1, [&](const Notice& notice) {
        const auto* trade = std::get_if<CThostFtdcTradeField>(&notice.body);
        if (notice.kind != NoticeKind::RtnTrade || !trade) return;
        if (matchesFilter(instrument, trade->InstrumentID) && matchesFilter(exchange, trade->ExchangeID) &&
            matchesNumber(tradeId, trade->TradeID) && withinTimes(start, end, trade->TradeTime)) {
            records.push_back(*trade);
            // Changes the copy just added; the notice kept in the flow stays as it was sent.
            records.back().TradeSource = THOST_FTDC_TSRC_QUERY;
        }
    });
    answerAll(*this, session, NoticeKind::RspQryTrade, id, records);
}

void EngineState::queryPositionDetails(Session& session, const Request& request) {
    const int id = request.requestId;
    if (refusedBeforeLogin(*this, session, NoticeKind::RspQryInvestorPositionDetail, id)) return;
    const auto& q = std::get<CThostFtdcQryInvestorPositionDetailField>(request.body);
    std::string instrument = textOf(q.InstrumentID), exchange = textOf(q.ExchangeID);
    const Investor& investor = *session.investor;
    std::vector<CThostFtdcInvestorPositionDetailField> records;
    for (const auto& [instrumentId, holding] : investor.holdings) {
        const Instrument& i = *holding.instrument;
        if (!matchesFilter(instrument, i.id()) || !matchesFilter(exchange, i.exchange())) continue;
        // For each holding the long leg comes before the short one, and within a leg the
        // carried-over lots before today's. The flag passed must match the list walked, and a leg
        // without lots adds nothing.
        for (const PositionLeg* leg : {&holding.longLeg, &holding.shortLeg}) {
            for (const OpenLot& lot : leg->yesterdayLots)
                records.push_back(detailRecord(*this, investor, i, *leg, lot, true));
            for (const OpenLot& lot : leg->todayLots)
                records.push_back(detailRecord(*this, investor, i, *leg, lot, false));
        }
    }
    answerAll(*this, session, NoticeKind::RspQryInvestorPositionDetail, id, records);
}

}  // namespace simfront
