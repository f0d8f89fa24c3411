#include "orders/input_order.h"

#include "base/code_table.h"
#include "base/command_layout.h"
#include "base/number_reading.h"
#include "base/record_field.h"
#include "orders/COrderInfo.h"
#include "refdata/code_map.h"

int setCThostFtdcInputOrder(CThostFtdcInputOrderField* req, COrderInfo* order) {
    // Production fronts refuse an insert without its exchange.
    copyInstrumentAndExchangeOf(order->field(orderfield::kHostContract), req->InstrumentID, sizeof req->InstrumentID,
                                req->ExchangeID, sizeof req->ExchangeID);
    req->OrderPriceType = toFront(kPriceTypeCodes, order->field(orderfield::kPriceType)[0]);
    req->Direction = toFront(kDirectionCodes, order->field(orderfield::kDirection)[0]);
    req->CombOffsetFlag[0] = toFront(kOffsetCodes, order->field(orderfield::kOffset)[0]);
    req->CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
    if (req->OrderPriceType == THOST_FTDC_OPT_LimitPrice) req->LimitPrice = readPrice(order->field(orderfield::kPrice));
    req->VolumeTotalOriginal = readWhole(order->field(orderfield::kQuantity));
    req->TimeCondition = toFront(kTimeConditionCodes, order->field(orderfield::kValidity)[0]);
    req->GTDDate[0] = '\0';
    req->VolumeCondition = THOST_FTDC_VC_AV;
    req->MinVolume = 0;
    const bool onTouch = order->field(orderfield::kPriceType)[0] == '3';
    req->ContingentCondition = onTouch ? THOST_FTDC_CC_Touch : THOST_FTDC_CC_Immediately;
    if (onTouch) req->StopPrice = static_cast<double>(readWhole(order->field(orderfield::kTrigger)));
    req->ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
    req->IsAutoSuspend = 0;
    req->UserForceClose = 0;
    return 0;
}
