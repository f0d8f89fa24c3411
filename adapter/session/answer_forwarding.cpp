// The handler's callbacks whose host reports another area makes: each hands
// its records on unchanged.
#include "refdata/instrument_answer.h"
#include "reports/front_answers.h"
#include "session/CQBHandler.h"

void CQBHandler::OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo, int, bool) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    reportInsertAnswer(pInputOrder, pRspInfo);
}

void CQBHandler::OnErrRtnOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    reportInsertError(pInputOrder, pRspInfo);
}

void CQBHandler::OnRspOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction, CThostFtdcRspInfoField* pRspInfo,
                                  int, bool) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    reportActionAnswer(pInputOrderAction, pRspInfo);
}

void CQBHandler::OnErrRtnOrderAction(CThostFtdcOrderActionField* pOrderAction, CThostFtdcRspInfoField* pRspInfo) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    reportActionError(pOrderAction, pRspInfo);
}

void CQBHandler::OnRtnOrder(CThostFtdcOrderField* pOrder) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    reportOrderNotice(pOrder);
}

void CQBHandler::OnRtnTrade(CThostFtdcTradeField* pTrade) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    reportTradeNotice(pTrade);
}

void CQBHandler::OnRspQryInstrument(CThostFtdcInstrumentField* pInstrument, CThostFtdcRspInfoField*, int,
                                    bool bIsLast) {
    const FrontCallback inCallback;
    if (isSilenced()) return;
    answerInstrument(pInstrument, bIsLast);
}
