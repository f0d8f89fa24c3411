// Login, settlement statement and its confirmation.
#include "simfront/engine_state.h"
#include "simfront/errors.h"
#include "simfront/settlement.h"
#include "simfront/wire_names.h"
#include "simfront/time_text.h"

#include <algorithm>

namespace simfront {
namespace {

// The login's investor, or null with the reason it is refused (ErrorID 3):
// the server's log says which, since the answer cannot.
const Investor* loginInvestor(const EngineState& s, const CThostFtdcReqUserLoginField& req, std::string& refusal) {
    if (textOf(req.BrokerID) != s.broker) {
        refusal = "broker " + textOf(req.BrokerID) + " is not this front's (" + s.broker + ")";
        return nullptr;
    }
    // The order of the checks decides which reason is logged: the password is compared only once
    // the broker and the investor are known to match.
    auto it = s.investors.find(textOf(req.UserID));
    if (it == s.investors.end()) {
        refusal = "no investor " + textOf(req.UserID) + " among this front's " + std::to_string(s.investors.size());
        return nullptr;
    }
    if (it->second.password != textOf(req.Password)) {
        refusal = "wrong password for investor " + textOf(req.UserID);
        return nullptr;
    }
    // Points into the map, whose elements keep their address when others are added.
    return &it->second;
}

// An investor without an AppID of its own needs no authentication: any is
// accepted, as fronts that do not check it do.
bool acceptsAuthentication(const EngineState& s, const CThostFtdcReqAuthenticateField& req) {
    if (textOf(req.BrokerID) != s.broker) return false;
    auto it = s.investors.find(textOf(req.UserID));
    if (it == s.investors.end()) return false;
    const Investor& investor = it->second;
    // Without an AppID set, a known investor passes with anything; with one set, both AppID and
    // AuthCode have to match. An unknown user has already failed above.
    return investor.appId.empty() || (investor.appId == textOf(req.AppID) && investor.authCode == textOf(req.AuthCode));
}

// Compares the user and not just a flag: having authenticated as one investor does not let the
// connection log in as another that has an AppID.
bool needsAuthentication(const Session& session, const Investor& investor) {
    return !investor.appId.empty() && session.authenticatedUser != investor.id;
}

CThostFtdcRspUserLoginField loginRecord(const EngineState& s, const Session& session,
                                        const CThostFtdcReqUserLoginField& req, const Investor* investor) {
    CThostFtdcRspUserLoginField r = {};
    // One reading serves the login time and the exchange times, so they agree.
    int64_t now = s.clock.nowMs();
    setText(r.TradingDay, s.tradingDay);
    setText(r.LoginTime, timeText(now));
    setText(r.BrokerID, textOf(req.BrokerID));
    setText(r.UserID, textOf(req.UserID));
    // A refused login gets the day, the time and its own broker and user back, but no session
    // numbers or order reference.
    if (!investor) return r;
    setText(r.SystemName, "NUVTRADE SIM");
    r.FrontID = session.frontId;
    r.SessionID = session.sessionId;
    setText(r.MaxOrderRef, std::to_string(investor->maxOrderRef));
    // In this loop the arrays are plain pointers, so the size has to come from the type:
    // sizeof(exchangeTime) would be a pointer's size.
    for (char* exchangeTime : {r.SHFETime, r.DCETime, r.CZCETime, r.FFEXTime, r.INETime})
        std::snprintf(exchangeTime, sizeof(TThostFtdcTimeType), "%s", timeText(now).c_str());
    return r;
}

// Where the session's private flow starts: RESTART from the day's first
// notice, RESUME after the last one the client holds of this day, QUICK with
// the next new one. A resume point past the day's last notice is not of
// this front's day (a front started afresh): the day is given from its start.
int replayFrom(const EngineState& s, const PrivateFlowStart& flow, const Investor& investor) {
    switch (flow.mode) {
    case THOST_TERT_RESTART: return 1;
    case THOST_TERT_RESUME:
        // With the flow at 20, a client of this day that holds 12 starts at 13, and one that
        // claims 25 starts at 1. A negative sequence counts as 0 and also gives 1.
        return textOf(flow.tradingDay) == s.tradingDay && flow.lastSequence <= investor.flow.lastSequence()
                   ? std::max(flow.lastSequence, 0) + 1
                   : 1;
    // With the flow at 20 this gives 21, so no old notice is sent.
    default: return investor.flow.lastSequence() + 1;
    }
}

Notice replayMark(NoticeKind kind, int sequence) {
    Notice notice;
    notice.kind = kind;
    notice.flowSequence = sequence;
    return notice;
}

}  // namespace

void EngineState::authenticate(Session& session, const Request& request) {
    const auto& req = std::get<CThostFtdcReqAuthenticateField>(request.body);
    CThostFtdcRspAuthenticateField r = {};
    setText(r.BrokerID, textOf(req.BrokerID));
    setText(r.UserID, textOf(req.UserID));
    setText(r.AppID, textOf(req.AppID));
    setText(r.UserProductInfo, textOf(req.UserProductInfo));
    r.AppType = THOST_FTDC_APP_TYPE_Investor;
    if (!acceptsAuthentication(*this, req)) {
        // A failed attempt also takes back an earlier success on this session.
        session.authenticatedUser.clear();
        answer(session, NoticeKind::RspAuthenticate, request.requestId, kAuthenticationFailed, r);
        return;
    }
    session.authenticatedUser = textOf(req.UserID);
    answer(session, NoticeKind::RspAuthenticate, request.requestId, kNoError, r);
}

void EngineState::login(Session& session, const Request& request) {
    const auto& req = std::get<CThostFtdcReqUserLoginField>(request.body);
    // On a refusal this also leaves the reason in session.loginRefusal.
    const Investor* found = loginInvestor(*this, req, session.loginRefusal);
    if (!found) {
        answer(session, NoticeKind::RspUserLogin, request.requestId, kInvalidLogin,
               loginRecord(*this, session, req, nullptr));
        return;
    }
    if (needsAuthentication(session, *found)) {
        session.loginRefusal = "investor " + found->id + " has not passed client authentication on this connection";
        answer(session, NoticeKind::RspUserLogin, request.requestId, kNotAuthenticated,
               loginRecord(*this, session, req, nullptr));
        return;
    }
    session.loginRefusal.clear();
    // The lookup gave a const pointer; this gets the same investor for writing, which relies on
    // its id being its key in the map.
    Investor& investor = investors[found->id];
    // Runs before this session is bound, so the dead sessions are gone by the time the replay
    // starts.
    endEarlierSessions(session, investor, request.flow);
    // Queued ahead of the replay, so the client sees the login accepted before its notices come.
    answer(session, NoticeKind::RspUserLogin, request.requestId, kNoError, loginRecord(*this, session, req, &investor));
    bindInvestor(session, investor);
    // References are compared within a session: even if the investor has reached 40, this session
    // may start at 1.
    session.maxOrderRef = 0;
    replayFlow(session, investor, replayFrom(*this, request.flow, investor));
}

// The marks frame the replay by sequence: from 13 with the flow at 20, the start mark carries 12,
// notices 13 to 20 follow, and the end mark carries 20.
void EngineState::replayFlow(Session& session, const Investor& investor, int from) {
    outbox.add(session.sink, replayMark(NoticeKind::FlowReplayStart, from - 1));
    investor.flow.replay(from, [&](const Notice& notice) { outbox.add(session.sink, notice); });
    outbox.add(session.sink, replayMark(NoticeKind::FlowReplayEnd, investor.flow.lastSequence()));
}

// Only the investor's own sessions, never the one logging in: what the
// ended ones send afterwards finds no session and is not taken.
void EngineState::endEarlierSessions(const Session& session, const Investor& investor, const PrivateFlowStart& flow) {
    // The count comes from the client, so it is clamped before it indexes flow.ended.
    for (int i = 0; i < std::clamp(flow.endedCount, 0, PrivateFlowStart::kMaxEndedSessions); ++i) {
        const wire::SessionIdentity& ended = flow.ended[i];
        for (auto it = sessions.begin(); it != sessions.end(); ++it) {
            Session& other = it->second;
            if (&other == &session || other.investor != &investor || other.frontId != ended.frontId ||
                other.sessionId != ended.sessionId)
                continue;
            // Both steps work on the session itself, so they come before the erase that destroys
            // it.
            unbindInvestor(other);
            dropSubscriptions(other);
            sessions.erase(it);
            // The erase has invalidated the iterator, so the loop must not advance it.
            break;
        }
    }
}

// A session that is not logged in has no flow: nothing is replayed.
void EngineState::resubscribe(Session& session, const Request& request) {
    if (!session.investor) return;
    // A copy, because the request is const; the mode sent is overridden so that only the resume
    // point counts.
    PrivateFlowStart flow = request.flow;
    flow.mode = THOST_TERT_RESUME;
    replayFlow(session, *session.investor, replayFrom(*this, flow, *session.investor));
}

void EngineState::querySettlement(Session& session, const Request& request) {
    if (!session.investor) {
        answer(session, NoticeKind::RspQrySettlementInfo, request.requestId, kNotLoggedIn, std::monostate{});
        return;
    }
    Investor& investor = *session.investor;
    std::vector<std::string> chunks =
        chunkGbk(settlementStatement(broker, tradingDay, investor), size_t(settings.settlementChunk));
    for (size_t i = 0; i < chunks.size(); ++i) {
        CThostFtdcSettlementInfoField r = {};
        setText(r.TradingDay, tradingDay);
        r.SettlementID = 1;
        setText(r.BrokerID, broker);
        setText(r.InvestorID, investor.id);
        // Numbered from 1, with the last chunk flagged: three chunks go out as 1, 2 and 3, and
        // only the third ends the answer.
        r.SequenceNo = int(i) + 1;
        setText(r.Content, chunks[i]);
        answer(session, NoticeKind::RspQrySettlementInfo, request.requestId, kNoError, r, i + 1 == chunks.size());
    }
}

void EngineState::confirmSettlement(Session& session, const Request& request) {
    if (!session.investor) {
        answer(session, NoticeKind::RspSettlementInfoConfirm, request.requestId, kNotLoggedIn, std::monostate{});
        return;
    }
    Investor& investor = *session.investor;
    // Confirming again changes nothing: the answer repeats the date and time of the first
    // confirmation.
    if (!investor.settlementConfirmed) {
        int64_t now = clock.nowMs();
        // checkNewOrder refuses the investor's orders until this is set.
        investor.settlementConfirmed = true;
        investor.confirmDate = dateText(now);
        investor.confirmTime = timeText(now);
    }
    CThostFtdcSettlementInfoConfirmField r = {};
    setText(r.BrokerID, broker);
    setText(r.InvestorID, investor.id);
    setText(r.ConfirmDate, investor.confirmDate);
    setText(r.ConfirmTime, investor.confirmTime);
    answer(session, NoticeKind::RspSettlementInfoConfirm, request.requestId, kNoError, r);
}

}  // namespace simfront
