// Placeholder until order entry lands: every command is refused unsent.
#include "orders/order_entry.h"
#include "session/NUVTradeAdapter.h"

// Answers order commands without sending anything: a new order gets number 0 and result -4, cancel
// and modify return 0, and the adapter's own three request methods return -4 without reading their
// arguments.
int32_t placeOrder(NUVTradeAdapter&, const char*, int32_t& orderID) { orderID = 0; return -4; }
int32_t cancelOrder(NUVTradeAdapter&, const char*) { return 0; }
int32_t modifyOrder(NUVTradeAdapter&, const char*) { return 0; }
void refuseCommand(CommandKind, const char*, const char*) {}

int NUVTradeAdapter::placeOrder(CThostFtdcInputOrderField*, COrderInfo*, int*, int) { return -4; }
int NUVTradeAdapter::cancleOrder(CThostFtdcInputOrderActionField*, int) { return -4; }
int NUVTradeAdapter::modifyOrder(CThostFtdcInputOrderActionField*, int) { return -4; }
