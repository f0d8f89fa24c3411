// The front's answers to order inserts: header-only "ORDER001" messages.
#include "base/record_field.h"
#include "facade/CallbackWrapper.h"
#include "reports/message_framing.h"
#include "reports/message_writer.h"
#include "session/CQBHandler.h"

namespace {

// An answer without response information reports no error.
int errorOf(const CThostFtdcRspInfoField* info) { return info != nullptr ? info->ErrorID : 0; }

std::string_view errorTextOf(const CThostFtdcRspInfoField* info) {
    return info != nullptr ? recordField(info->ErrorMsg) : std::string_view();
}

// "<name>() : code=%d msg=%s OrderRef=%s", from the start of buf.
void logRejection(char* buf, std::size_t size, const char* name, const CThostFtdcRspInfoField* info,
                  const CThostFtdcInputOrderField& order) {
    buf[0] = '\0';
    MessageWriter w(buf, size);
    w.append(name);
    w.append("() : code=");
    w.whole(errorOf(info));
    w.append(" msg=");
    w.append(errorTextOf(info));
    w.append(" OrderRef=");
    w.append(recordField(order.OrderRef));
    gCallbackObj.log(2, buf);
}

// An answer that names no order cannot be told to the host under any order.
void logMissingRecord(char* buf, std::size_t size, const char* name, const CThostFtdcRspInfoField* info) {
    MessageWriter w(buf, size);
    w.append(name);
    w.append("() : answer without its order record, code=");
    w.whole(errorOf(info));
    gCallbackObj.log(2, buf);
}

}  // namespace

void CQBHandler::OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo, int,
                                  bool) {
    char buf[512] = {};
    if (pInputOrder == nullptr) return logMissingRecord(buf, sizeof buf, "OnRspOrderInsert", pRspInfo);
    const bool failed = errorOf(pRspInfo) != 0;
    makeHeader(buf, sizeof buf, kOrderMessage, recordField(pInputOrder->OrderRef),
               failed ? kResultInsertFailed : kResultOk);
    gCallbackObj.sendString(0, buf);
    if (failed) logRejection(buf, sizeof buf, "OnRspOrderInsert", pRspInfo, *pInputOrder);
}

void CQBHandler::OnErrRtnOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo) {
    char buf[256] = {};
    if (errorOf(pRspInfo) == 0) return;
    if (pInputOrder == nullptr) return logMissingRecord(buf, sizeof buf, "OnErrRtnOrderInsert", pRspInfo);
    makeHeader(buf, sizeof buf, kOrderMessage, recordField(pInputOrder->OrderRef), kResultInsertFailed);
    gCallbackObj.sendString(0, buf);
    logRejection(buf, sizeof buf, "OnErrRtnOrderInsert", pRspInfo, *pInputOrder);
}
