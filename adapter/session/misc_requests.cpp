#include "session/misc_requests.h"

#include <string>
#include <string_view>

#include "base/record_field.h"
#include "base/refusal_line.h"
#include "base/request_results.h"
#include "nuvtrade/host_codes.h"
#include "refdata/code_map.h"
#include "session/NUVTradeAdapter.h"

namespace {

// The user also serves as InvestorID in every query, order and cancel.
constexpr std::size_t kLongestUser = sizeof(CThostFtdcQryTradingAccountField::InvestorID) - 1;
constexpr std::size_t kLongestPassword = sizeof(CThostFtdcReqUserLoginField::Password) - 1;
constexpr std::size_t kLongestContract = sizeof(CThostFtdcQryInvestorPositionField::InstrumentID) - 1;

// Refuses the command before anything is sent or stored. The line names the
// problem only: a login command's text holds the password.
int32_t refuse(const char* problem) {
    logRefusal("reqMiscellaneous", "%s", problem);
    return kRefusedByAdapter;
}

// A forwarder's result; the refusal is logged here, after the API object is
// let go, when stop() had begun.
int32_t forwarded(int result) { return result == kAdapterStopped ? refuse("the adapter is stopped") : result; }

// The width quoted is the record field's, whatever API version it comes from.
std::string longerThan(const char* what, std::size_t limit) {
    return std::string(what) + " is longer than " + std::to_string(limit) + " bytes";
}

// "user,password": split at ','; pieces after the second are ignored.
int32_t requestLogin(NUVTradeAdapter& adapter, std::string_view command) {
    if (adapter.frontConfigRefused()) return refuse("config/NUVFront.cfg was refused at start");
    const std::size_t comma = command.find(',');
    if (comma == std::string_view::npos) return refuse("the login command has no ',' between user and password");
    const std::string_view user = command.substr(0, comma);
    std::string_view password = command.substr(comma + 1);
    password = password.substr(0, password.find(','));
    if (user.size() > kLongestUser) return refuse(longerThan("the login user", kLongestUser).c_str());
    if (password.size() > kLongestPassword) return refuse(longerThan("the login password", kLongestPassword).c_str());

    const std::string userText(user);
    const std::string passwordText(password);
    adapter.getHandler().setUserAndPassword(userText.c_str(), passwordText.c_str());
    return forwarded(adapter.doLogin());  // takes the request number as it sends
}

int32_t requestInstruments(NUVTradeAdapter& adapter, std::string_view) {
    CThostFtdcQryInstrumentField query{};  // every field empty: all instruments
    return forwarded(adapter.getInsturments(&query, adapter.getRequestID()));
}

// An empty command asks for every position; a mapped host code asks for its
// instrument; any other text is passed on as the instrument code itself.
int32_t requestPositions(NUVTradeAdapter& adapter, std::string_view command) {
    CThostFtdcQryInvestorPositionField query{};
    if (!command.empty() && copyInstrumentOf(command, query.InstrumentID, sizeof query.InstrumentID) == kNotMapped) {
        if (command.size() > kLongestContract) {
            return refuse(longerThan("the position query's contract", kLongestContract).c_str());
        }
        command.copy(query.InstrumentID, command.size());
    }
    const CThostFtdcReqUserLoginField login = adapter.getHandler().loginSnapshot();
    copyRecordField(query.BrokerID, login.BrokerID);
    copyRecordField(query.InvestorID, login.UserID);
    return forwarded(adapter.reqQryInvestorPosition(&query, adapter.getRequestID()));
}

int32_t requestAccount(NUVTradeAdapter& adapter, std::string_view) {
    const CThostFtdcReqUserLoginField login = adapter.getHandler().loginSnapshot();
    CThostFtdcQryTradingAccountField query{};
    copyRecordField(query.BrokerID, login.BrokerID);
    copyRecordField(query.InvestorID, login.UserID);
    return forwarded(adapter.reqQryTradingAccount(&query, adapter.getRequestID()));
}

// Every request there is, by its code: the one list both the dispatch and
// isMiscellaneousRequest read. A new kind of request is its code in
// nuvtrade/host_codes.h (and HostCodes.cs, which a managed test holds to it),
// a function above and its row here.
struct MiscRequest {
    int32_t code;
    int32_t (*send)(NUVTradeAdapter&, std::string_view command);
};
constexpr MiscRequest kRequests[] = {
    {NUVTRADE_REQUEST_LOGIN, requestLogin},
    {NUVTRADE_REQUEST_INSTRUMENTS, requestInstruments},
    {NUVTRADE_REQUEST_POSITIONS, requestPositions},
    {NUVTRADE_REQUEST_ACCOUNT, requestAccount},
};

const MiscRequest* requestOf(int32_t cmdCode) {
    for (const MiscRequest& r : kRequests) {
        if (r.code == cmdCode) return &r;
    }
    return nullptr;
}

}  // namespace

bool isMiscellaneousRequest(int32_t cmdCode) { return requestOf(cmdCode) != nullptr; }

int32_t enterMiscellaneous(NUVTradeAdapter& adapter, int32_t cmdCode, const char* orderCmd) {
    const MiscRequest* request = requestOf(cmdCode);
    if (request == nullptr) return 0;  // not a request: nothing sent, no number taken
    return request->send(adapter, orderCmd != nullptr ? std::string_view(orderCmd) : std::string_view());
}
