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
// lost: the front may or may not have it. Its notices, if it had it, come
// with the replay of the private flow after the next login (RESTART,
// RESUME), or show in a query.
constexpr int kErrorNoAnswer = -2;

// The response information of one of the two errors, its text in GBK.
CThostFtdcRspInfoField networkFailureInfo(int errorId);

// The two notices that answer an order insert or action with the error.
std::vector<wire::Notice> networkFailureNotices(const wire::Request& request, int errorId);

}  // namespace nuvtrade

#endif
