// Order entry from native (GBK) command lines: each command is checked, turned
// into the front's request and sent with the next request number; a call the
// front refuses at once is reported by handleAPIFail.
#ifndef NUVTRADE_SESSION_ORDER_ENTRY_H
#define NUVTRADE_SESSION_ORDER_ENTRY_H

#include <cstdint>

class NUVTradeAdapter;

// None of these holds a lock while it reports to the host; a command that
// meets a stopping adapter is refused like the adapter's other refusals.
// A new order. Returns the API's result, or kRefusedByAdapter when the adapter
// refused the command; orderID receives the order reference sent, as a number.
int32_t enterOrder(NUVTradeAdapter& adapter, const char* orderCmd, int32_t& orderID);
// A cancel. Always 0.
int32_t enterCancel(NUVTradeAdapter& adapter, const char* orderCmd);
// A modify. Always 0.
int32_t enterModify(NUVTradeAdapter& adapter, const char* orderCmd);

#endif
