// Logout and the change of a login password.
#include "simfront/engine_state.h"
#include "simfront/errors.h"
#include "simfront/wire_names.h"

namespace simfront {

// The session stays connected and may log in again; until it does, its
// requests are refused as before a login and its investor's notices no
// longer reach it.
void EngineState::logout(Session& session, const Request& request) {
    CThostFtdcUserLogoutField r = {};
    if (session.marketData) {  // a market-data session: its subscriptions end with it
        r = std::get<CThostFtdcUserLogoutField>(request.body);
        session.marketData = false;
        dropSubscriptions(session);
        answer(session, NoticeKind::RspUserLogout, request.requestId, kNoError, r);
        return;
    }
    if (!session.investor) {
        r = std::get<CThostFtdcUserLogoutField>(request.body);
        answer(session, NoticeKind::RspUserLogout, request.requestId, kNotLoggedIn, r);
        return;
    }
    setText(r.BrokerID, broker);
    setText(r.UserID, session.investor->id);
    unbindInvestor(session);
    answer(session, NoticeKind::RspUserLogout, request.requestId, kNoError, r);
}

// A session changes its own user's password: the next login needs the new
// one. The answer echoes the request without either password.
void EngineState::updatePassword(Session& session, const Request& request) {
    const auto& req = std::get<CThostFtdcUserPasswordUpdateField>(request.body);
    CThostFtdcUserPasswordUpdateField r = {};
    setText(r.BrokerID, textOf(req.BrokerID));
    setText(r.UserID, textOf(req.UserID));
    int error = kNoError;
    if (!session.investor)
        error = kNotLoggedIn;
    else if (textOf(req.BrokerID) != broker || textOf(req.UserID) != session.investor->id)
        error = kChangeOtherPassword;
    else if (textOf(req.OldPassword) != session.investor->password)
        error = kOldPasswordMismatch;
    else
        session.investor->password = textOf(req.NewPassword);
    answer(session, NoticeKind::RspUserPasswordUpdate, request.requestId, error, r);
}

}  // namespace simfront
