// The adapter's order forwarders: the last fields of each request, then the
// front's request call.
#include "base/command_layout.h"
#include "base/number_reading.h"
#include "base/record_field.h"
#include "orders/COrderInfo.h"
#include "orders/order_reference.h"
#include "session/NUVTradeAdapter.h"

// Completes the record that enterOrder prepared and sends it. orderNo may be null; otherwise it is
// written before the call, so it holds the number even when the request then fails.
int NUVTradeAdapter::placeOrder(CThostFtdcInputOrderField* pInputOrder, COrderInfo* order, int* orderNo,
                                int nRequestID) {
    pInputOrder->RequestID = nRequestID;
    // This must come first, because the number told to the host is read back from the request
    // record, not from the command.
    copyRecordField(pInputOrder->OrderRef, orderReference(order->field(headerfield::kLocalSystemCode)));
    // The host is told the order number it sent: the reference read as a number.
    if (orderNo != nullptr) *orderNo = readOrderNumber(pInputOrder->OrderRef);
    return withApi([&](CThostFtdcTraderApi& api) { return api.ReqOrderInsert(pInputOrder, nRequestID); });
}

namespace {

// The front and session numbers are read from the handler at the time of the action, not from the
// order's own placing.
void fillAction(CThostFtdcInputOrderActionField* action, char actionFlag, const CQBHandler& handler, int nRequestID) {
    action->ActionFlag = actionFlag;
    action->FrontID = handler.getFrontID();
    action->SessionID = handler.getSessionID();
    action->RequestID = nRequestID;
}

}  // namespace

int NUVTradeAdapter::cancleOrder(CThostFtdcInputOrderActionField* pInputOrderAction, int nRequestID) {
    fillAction(pInputOrderAction, THOST_FTDC_AF_Delete, *handler, nRequestID);
    return withApi([&](CThostFtdcTraderApi& api) { return api.ReqOrderAction(pInputOrderAction, nRequestID); });
}

// Goes through the same ReqOrderAction call as a cancel; only the flag makes the front read it as
// a change.
int NUVTradeAdapter::modifyOrder(CThostFtdcInputOrderActionField* pInputOrderAction, int nRequestID) {
    fillAction(pInputOrderAction, THOST_FTDC_AF_Modify, *handler, nRequestID);
    return withApi([&](CThostFtdcTraderApi& api) { return api.ReqOrderAction(pInputOrderAction, nRequestID); });
}
