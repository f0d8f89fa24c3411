#include "session/order_entry.h"

#include "base/command_layout.h"
#include "base/number_reading.h"
#include "base/record_field.h"
#include "base/request_results.h"
#include "orders/CCancelInfo.h"
#include "orders/CModifyInfo.h"
#include "orders/COrderInfo.h"
#include "orders/api_failure.h"
#include "orders/command_checks.h"
#include "orders/input_order.h"
#include "orders/order_reference.h"
#include "refdata/code_map.h"
#include "session/NUVTradeAdapter.h"

namespace {

// The room of the action record's ExchangeID and OrderSysID.
constexpr std::size_t kExchangeIDChars = sizeof(CThostFtdcInputOrderActionField::ExchangeID) - 1;
constexpr std::size_t kOrderSysIDChars = sizeof(CThostFtdcInputOrderActionField::OrderSysID) - 1;

// A request the API object never saw because stop() had begun is refused as
// the adapter's own refusals are; any other non-zero result is the API's.
// True when it was refused so.
bool reportUnsent(CommandKind kind, int result, char** header) {
    if (result == 0) return false;
    if (result != kAdapterStopped) {
        handleAPIFail(result, header);
        return false;
    }
    RefusalLine problem;
    describeStopped(kind, problem);
    refuseHeader(kind, header, problem.text);
    return true;
}

bool actionIdentifiersFit(CommandKind kind, const char* exchangeID, const char* orderSysID, RefusalLine& problem) {
    return identifierFits(kind, "ExchangeID", exchangeID, kExchangeIDChars, problem) &&
           identifierFits(kind, "OrderSysID", orderSysID, kOrderSysIDChars, problem);
}

}  // namespace

int32_t enterOrder(NUVTradeAdapter& adapter, const char* orderCmd, int32_t& orderID) {
    orderID = 0;
    COrderInfo order(orderCmd);
    RefusalLine problem;
    if (!holdsFields(CommandKind::Insert, order.fieldCount(), orderfield::kCommandFields, problem) ||
        !referenceFits(CommandKind::Insert, order.field(headerfield::kLocalSystemCode), problem)) {
        refuseHeader(CommandKind::Insert, order.getHeader(), problem.text);
        return kRefusedByAdapter;
    }
    CThostFtdcInputOrderField req{};
    setCThostFtdcInputOrder(&req, &order);
    // Production fronts take GFD and IOC only; the front config may send
    // validity 2 as GFD. The command, and so the GTC store, keep validity 2.
    if (req.TimeCondition == THOST_FTDC_TC_GTC && adapter.sendsValidityTwoAsGFD()) {
        req.TimeCondition = THOST_FTDC_TC_GFD;
    }
    const CThostFtdcReqUserLoginField login = adapter.getHandler().loginSnapshot();
    copyRecordField(req.BrokerID, login.BrokerID);
    copyRecordField(req.InvestorID, login.UserID);
    copyRecordField(req.UserID, login.UserID);
    const int requestID = adapter.getRequestID();
    int orderNumber = 0;
    const int result = adapter.placeOrder(&req, &order, &orderNumber, requestID);
    if (reportUnsent(CommandKind::Insert, result, order.getHeader())) return kRefusedByAdapter;
    orderID = orderNumber;
    return result;
}

int32_t enterCancel(NUVTradeAdapter& adapter, const char* orderCmd) {
    CCancelInfo cancel(orderCmd);
    RefusalLine problem;
    if (!holdsFields(CommandKind::Cancel, cancel.fieldCount(), cancelfield::kFieldsRead, problem) ||
        !referenceFits(CommandKind::Cancel, cancel.getLocalSystemCode(), problem) ||
        !actionIdentifiersFit(CommandKind::Cancel, cancel.getHExchangeCode(), cancel.getOrderNo(), problem)) {
        refuseHeader(CommandKind::Cancel, cancel.getHeader(), problem.text);
        return 0;
    }
    CThostFtdcInputOrderActionField req{};
    copyRecordField(req.ExchangeID, cancel.getHExchangeCode());
    alignOrderReference(req.OrderRef, orderReference(cancel.getLocalSystemCode()));
    copyRecordField(req.OrderSysID, cancel.getOrderNo());
    const CThostFtdcReqUserLoginField login = adapter.getHandler().loginSnapshot();
    copyRecordField(req.BrokerID, login.BrokerID);
    copyRecordField(req.InvestorID, login.UserID);
    copyRecordField(req.UserID, login.UserID);
    // An unmapped code leaves the instrument empty: the front finds the order
    // by ExchangeID and OrderSysID.
    copyInstrumentOf(cancel.getCode(), req.InstrumentID, sizeof req.InstrumentID);
    const int requestID = adapter.getRequestID();
    const int result = adapter.cancleOrder(&req, requestID);
    reportUnsent(CommandKind::Cancel, result, cancel.getHeader());
    return 0;
}

int32_t enterModify(NUVTradeAdapter& adapter, const char* orderCmd) {
    CModifyInfo modify(orderCmd);
    RefusalLine problem;
    if (!holdsFields(CommandKind::Modify, modify.fieldCount(), modifyfield::kFieldsRead, problem) ||
        !referenceFits(CommandKind::Modify, modify.getLocalSystemCode(), problem) ||
        !actionIdentifiersFit(CommandKind::Modify, modify.getHExchangeCode(), modify.getOrderNo(), problem)) {
        refuseHeader(CommandKind::Modify, modify.getHeader(), problem.text);
        return 0;
    }
    // Broker, investor, user and instrument stay empty: the front finds the
    // order by its exchange number.
    CThostFtdcInputOrderActionField req{};
    copyRecordField(req.OrderRef, orderReference(modify.getLocalSystemCode()));
    req.LimitPrice = readPrice(modify.getModifyPrice());
    req.VolumeChange = readWhole(modify.getModifyNumber());
    copyRecordField(req.ExchangeID, modify.getHExchangeCode());
    copyRecordField(req.OrderSysID, modify.getOrderNo());
    const int requestID = adapter.getRequestID();
    const int result = adapter.modifyOrder(&req, requestID);
    reportUnsent(CommandKind::Modify, result, modify.getHeader());
    return 0;
}
