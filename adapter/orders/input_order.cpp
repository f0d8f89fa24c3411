#include "orders/input_order.h"

#include "orders/COrderInfo.h"
#include "orders/command_numbers.h"
#include "orders/host_codes.h"
#include "reports/record_field.h"

namespace {

enum Field { kDirection = 16, kQuantity = 17, kPrice = 18, kPriceType = 20,
             kTrigger = 23, kValidity = 24, kOffset = 25 };

}  // namespace

int setCThostFtdcInputOrder(CThostFtdcInputOrderField* req, COrderInfo* order, const CodeBean* contract) {
    if (contract != nullptr) {
        copyRecordField(req->InstrumentID, contract->instrumentID);
        // Production fronts refuse an insert without its exchange.
        copyRecordField(req->ExchangeID, contract->exchangeID);
    }
    req->OrderPriceType = frontPriceType(order->field(kPriceType)[0]);
    req->Direction = frontDirection(order->field(kDirection)[0]);
    req->CombOffsetFlag[0] = frontOffset(order->field(kOffset)[0]);
    req->CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
    if (req->OrderPriceType == THOST_FTDC_OPT_LimitPrice) req->LimitPrice = readPrice(order->field(kPrice));
    req->VolumeTotalOriginal = readWhole(order->field(kQuantity));
    req->TimeCondition = frontTimeCondition(order->field(kValidity)[0]);
    req->GTDDate[0] = '\0';
    req->VolumeCondition = THOST_FTDC_VC_AV;
    req->MinVolume = 0;
    const bool onTouch = order->field(kPriceType)[0] == '3';
    req->ContingentCondition = onTouch ? THOST_FTDC_CC_Touch : THOST_FTDC_CC_Immediately;
    if (onTouch) req->StopPrice = static_cast<double>(readWhole(order->field(kTrigger)));
    req->ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
    req->IsAutoSuspend = 0;
    req->UserForceClose = 0;
    return 0;
}
