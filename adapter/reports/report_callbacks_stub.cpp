// Placeholder until the reports land.
#include "session/CQBHandler.h"

// Gives six order and trade callbacks empty bodies, so the handler's overrides have definitions to
// link with, while a call to one has no effect at all.
void CQBHandler::OnRspOrderInsert(CThostFtdcInputOrderField*, CThostFtdcRspInfoField*, int, bool) {}
void CQBHandler::OnRspOrderAction(CThostFtdcInputOrderActionField*, CThostFtdcRspInfoField*, int, bool) {}
void CQBHandler::OnRtnOrder(CThostFtdcOrderField*) {}
void CQBHandler::OnRtnTrade(CThostFtdcTradeField*) {}
void CQBHandler::OnErrRtnOrderInsert(CThostFtdcInputOrderField*, CThostFtdcRspInfoField*) {}
void CQBHandler::OnErrRtnOrderAction(CThostFtdcOrderActionField*, CThostFtdcRspInfoField*) {}
