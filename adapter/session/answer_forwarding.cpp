// The handler's callbacks whose host reports another area makes: each hands
// its records on unchanged.
#include "refdata/instrument_answer.h"
#include "reports/front_answers.h"
#include "session/CQBHandler.h"

// The request number and the last flag stop here; the record and the response information go on as
// they came, null pointers included.
void CQBHandler::OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo, int, bool) {
    reportInsertAnswer(pInputOrder, pRspInfo);
}

void CQBHandler::OnErrRtnOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo) {
    reportInsertError(pInputOrder, pRspInfo);
}

void CQBHandler::OnRspOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction, CThostFtdcRspInfoField* pRspInfo,
                                  int, bool) {
    reportActionAnswer(pInputOrderAction, pRspInfo);
}

// Receives a CThostFtdcOrderActionField, not the input record OnRspOrderAction gets, so it needs a
// report function of its own.
void CQBHandler::OnErrRtnOrderAction(CThostFtdcOrderActionField* pOrderAction, CThostFtdcRspInfoField* pRspInfo) {
    reportActionError(pOrderAction, pRspInfo);
}

void CQBHandler::OnRtnOrder(CThostFtdcOrderField* pOrder) { reportOrderNotice(pOrder); }

void CQBHandler::OnRtnTrade(CThostFtdcTradeField* pTrade) { reportTradeNotice(pTrade); }

// The last flag goes along because an instrument download spans several records; the response
// information and request number do not.
void CQBHandler::OnRspQryInstrument(CThostFtdcInstrumentField* pInstrument, CThostFtdcRspInfoField*, int,
                                    bool bIsLast) {
    answerInstrument(pInstrument, bIsLast);
}
