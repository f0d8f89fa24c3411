// Instrument, position and account queries: one record per answer, the last
// one flagged; an empty result is one answer without a record.
#include "simfront/engine_state.h"
#include "simfront/errors.h"
#include "simfront/query_answers.h"
#include "simfront/records.h"
#include "simfront/wire_names.h"

namespace simfront {
namespace {

// Answers three queries from the engine's state. Each handler refuses a session without an
// investor before it reads anything of that investor's. The instrument and position queries then
// gather the records that pass the request's filters and leave the sending to answerAll, while the
// account query sends its single record itself. A holding can give up to four position records:
// its long and short legs, each split into yesterday's and today's lots on SHFE.
void addPositionRecords(const EngineState& s, const Investor& investor, const Holding& h,
                        std::vector<CThostFtdcInvestorPositionField>& out) {
    for (const PositionLeg* leg : {&h.longLeg, &h.shortLeg}) {
        if (!leg->inUse()) continue;
        if (!h.instrument->isShfe()) {
            out.push_back(positionRecord(s, investor, *leg, *h.instrument, PositionPart::All));
            continue;
        }
        // SHFE keeps yesterday's and today's lots apart, and so do its records.
        if (leg->yesterdayAtStart != 0 || leg->yesterday.volume != 0)
            out.push_back(positionRecord(s, investor, *leg, *h.instrument, PositionPart::Yesterday));
        // The last condition makes sure that a leg in use has at least one record: without lots at
        // the day's start it gets today's, even if all else is zero. A leg that began with 5 lots
        // and opened none gets yesterday's only; opening 2 more adds today's.
        if (leg->today.volume != 0 || leg->openVolume != 0 || leg->frozenMargin != 0 || leg->yesterdayAtStart == 0)
            out.push_back(positionRecord(s, investor, *leg, *h.instrument, PositionPart::Today));
    }
}

}  // namespace

void EngineState::queryInstruments(Session& session, const Request& request) {
    const auto& q = std::get<CThostFtdcQryInstrumentField>(request.body);
    if (!session.investor) {
        answer(session, NoticeKind::RspQryInstrument, request.requestId, kNotLoggedIn, std::monostate{});
        return;
    }
    std::string id = textOf(q.InstrumentID), exchange = textOf(q.ExchangeID), product = textOf(q.ProductID);
    std::vector<CThostFtdcInstrumentField> records;
    for (const Instrument& i : instruments) {
        // An instrument has to pass all three filters, so an id together with the wrong exchange
        // gives an empty result.
        if (matchesFilter(id, i.id()) && matchesFilter(exchange, i.exchange()) &&
            matchesFilter(product, i.record.ProductID))
            records.push_back(i.record);
    }
    answerAll(*this, session, NoticeKind::RspQryInstrument, request.requestId, records);
}

void EngineState::queryPositions(Session& session, const Request& request) {
    const auto& q = std::get<CThostFtdcQryInvestorPositionField>(request.body);
    if (!session.investor) {
        answer(session, NoticeKind::RspQryInvestorPosition, request.requestId, kNotLoggedIn, std::monostate{});
        return;
    }
    std::string id = textOf(q.InstrumentID);
    std::vector<CThostFtdcInvestorPositionField> records;
    // Walks the holdings in the map's order and tests the id before a holding's legs are split
    // into records.
    for (const auto& [instrumentId, holding] : session.investor->holdings) {
        if (matchesFilter(id, instrumentId.c_str())) addPositionRecords(*this, *session.investor, holding, records);
    }
    answerAll(*this, session, NoticeKind::RspQryInvestorPosition, request.requestId, records);
}

void EngineState::queryAccount(Session& session, const Request& request) {
    if (!session.investor) {
        answer(session, NoticeKind::RspQryTradingAccount, request.requestId, kNotLoggedIn, std::monostate{});
        return;
    }
    answer(session, NoticeKind::RspQryTradingAccount, request.requestId, kNoError,
           accountRecord(*this, *session.investor));
}

}  // namespace simfront
