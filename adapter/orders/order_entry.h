// Order entry from native (GBK) command lines: new orders, cancels, modifies,
// and the failure message for a command that cannot be carried out.
#ifndef NUVTRADE_ORDERS_ORDER_ENTRY_H
#define NUVTRADE_ORDERS_ORDER_ENTRY_H

#include <cstdint>

class NUVTradeAdapter;

enum class CommandKind { Insert, Cancel, Modify };

// None of these holds a lock while it reports to the host. A command that
// meets a stopping adapter is refused like the adapter's other refusals.
// Returns the API's result, or -4 when the adapter refused the command.
int32_t placeOrder(NUVTradeAdapter& adapter, const char* orderCmd, int32_t& orderID);
// Always 0.
int32_t cancelOrder(NUVTradeAdapter& adapter, const char* orderCmd);
// Always 0.
int32_t modifyOrder(NUVTradeAdapter& adapter, const char* orderCmd);

// Refuses a command before anything is sent: a layout-B message echoing the
// command's header block with the kind's failure code ("20000", "20014",
// "20016"), and a level-2 log line naming the problem.
void refuseCommand(CommandKind kind, const char* orderCmd, const char* problem);

#endif
