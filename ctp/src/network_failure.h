// The answers a client gives itself for order requests it accepted and then
// could not see through because the link was lost: the callbacks a refusal
// by the front would give (the insert or action answer, then the error
// notice), carrying a network error instead of a front's error number.
#ifndef NUVTRADE_CTP_NETWORK_FAILURE_H
#define NUVTRADE_CTP_NETWORK_FAILURE_H

#include "wire/messages.h"

#include <vector>

namespace nuvtrade {

// The request never left the client (it was held for the order rate): the
// front cannot have it, so sending it again is safe.
constexpr int kErrorNotSent = -1;
// The request was written to the link but no answer came before it was
// lost. It stays open until the client knows: the replay of the private
// flow after the next login shows the front's record of it, or gives the
// front's whole flow without it, and then this error answers it (the front
// does not have it). A session that ends before the client can know
// answers it with this error too, in its own words: the front may have it.
constexpr int kErrorNoAnswer = -2;

// Why a request gets one of the two errors: for -2, whether the client knows
// that the front does not have it or the session ended before it could know.
enum class FailureCause { NotSent, NotAtFront, SessionEnded };

// The response information of a cause: its error number, its text in GBK.
CThostFtdcRspInfoField networkFailureInfo(FailureCause cause);

// The two notices that answer an order insert or action with the error.
std::vector<wire::Notice> networkFailureNotices(const wire::Request& request, FailureCause cause);

}  // namespace nuvtrade

#endif
