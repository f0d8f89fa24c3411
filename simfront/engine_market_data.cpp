// Market-data sessions: login, subscriptions and the ticks of the markets
// they take.
#include "simfront/depth_record.h"
#include "simfront/engine_state.h"
#include "simfront/errors.h"
#include "simfront/time_text.h"
#include "simfront/wire_names.h"

#include <algorithm>

namespace simfront {
namespace {

// The tick is a snapshot of the market at the moment of the call. The caller passes the time, so
// that ticks made in one round carry the same one.
Notice tickOf(const Market& market, const Settings& settings, const std::string& tradingDay, int64_t nowMs) {
    Notice tick;
    tick.kind = NoticeKind::RtnDepthMarketData;
    tick.body = depthRecord(market, settings, tradingDay, nowMs);
    return tick;
}

}  // namespace

// Market-data fronts take any user: the login only opens the session.
void EngineState::marketDataLogin(Session& session, const Request& request) {
    const auto& req = std::get<wire::MdLoginRequest>(request.body).login;
    CThostFtdcRspUserLoginField r = {};
    int64_t now = clock.nowMs();
    setText(r.TradingDay, tradingDay);
    setText(r.LoginTime, timeText(now));
    setText(r.BrokerID, textOf(req.BrokerID));
    setText(r.UserID, textOf(req.UserID));
    setText(r.SystemName, "NUVTRADE SIM");
    r.FrontID = session.frontId;
    r.SessionID = session.sessionId;
    // subscribe and unsubscribe test this flag rather than session.investor, which this login
    // leaves untouched.
    session.marketData = true;
    answer(session, NoticeKind::RspUserLogin, request.requestId, kNoError, r);
}

// The answer names the instrument; a known one's current tick follows at
// once. An instrument the front does not trade is answered all the same and
// never ticks, as market-data fronts do.
void EngineState::subscribe(Session& session, const Request& request) {
    CThostFtdcSpecificInstrumentField named = std::get<wire::SubscribeMarketDataRequest>(request.body).instrument;
    // The client's name may fill the whole array without a NUL, so the copy is terminated before
    // it is read as text or sent back.
    named.InstrumentID[sizeof named.InstrumentID - 1] = '\0';
    if (!session.marketData) {
        answer(session, NoticeKind::RspSubMarketData, request.requestId, kNotLoggedIn, named);
        return;
    }
    answer(session, NoticeKind::RspSubMarketData, request.requestId, kNoError, named);
    Market* m = market(textOf(named.InstrumentID));
    if (!m) return;
    // A second entry would deliver each tick twice. The session's list and the market's list
    // mirror each other and must change together.
    if (std::find(session.subscriptions.begin(), session.subscriptions.end(), m) == session.subscriptions.end()) {
        session.subscriptions.push_back(m);
        m->subscribers.push_back(&session);
    }
    // Outside the test above, so subscribing again still brings a fresh tick, and only to this
    // session's sink.
    outbox.add(session.sink, tickOf(*m, settings, tradingDay, clock.nowMs()));
}

// An unknown instrument, or one never subscribed to, is answered without error too; there is then
// simply nothing to erase.
void EngineState::unsubscribe(Session& session, const Request& request) {
    CThostFtdcSpecificInstrumentField named = std::get<wire::UnSubscribeMarketDataRequest>(request.body).instrument;
    named.InstrumentID[sizeof named.InstrumentID - 1] = '\0';
    if (!session.marketData) {
        answer(session, NoticeKind::RspUnSubMarketData, request.requestId, kNotLoggedIn, named);
        return;
    }
    if (Market* m = market(textOf(named.InstrumentID))) {
        std::erase(session.subscriptions, m);
        std::erase(m->subscribers, &session);
    }
    answer(session, NoticeKind::RspUnSubMarketData, request.requestId, kNoError, named);
}

// Must run before the session goes away, since the markets hold plain pointers to it that
// publishTicks follows.
void EngineState::dropSubscriptions(Session& session) {
    for (Market* m : session.subscriptions) std::erase(m->subscribers, &session);
    session.subscriptions.clear();
}

// Builds one tick for each due market and hands the same notice to all its subscribers through the
// outbox.
void EngineState::publishTicks() {
    if (ticksDue.empty()) return;
    int64_t now = clock.nowMs();
    for (Market* m : ticksDue) {
        // Cleared even when no one subscribes, because the market leaves the due list below either
        // way and the flag must agree with that list.
        m->tickDue = false;
        if (m->subscribers.empty()) continue;
        Notice tick = tickOf(*m, settings, tradingDay, now);
        for (Session* subscriber : m->subscribers) outbox.add(subscriber->sink, tick);
    }
    ticksDue.clear();
}

}  // namespace simfront
