// The host reports of the front's order callbacks. The handler's callbacks
// hand their records here; a null record is logged and gives no message, and
// missing response information counts as success.
#ifndef NUVTRADE_REPORTS_FRONT_ANSWERS_H
#define NUVTRADE_REPORTS_FRONT_ANSWERS_H

#include "ThostFtdcUserApiStruct.h"

// Order state ("ORDER001") or cancelled-order ("CANCEL01") report of a notice.
void reportOrderNotice(const CThostFtdcOrderField* pOrder);
// Trade report ("FILCST01").
void reportTradeNotice(const CThostFtdcTradeField* pTrade);
// Header-only "ORDER001" for an insert answer; "20000" and a log line when refused.
void reportInsertAnswer(const CThostFtdcInputOrderField* pInputOrder, const CThostFtdcRspInfoField* pRspInfo);
// The same for an insert error notice, which carries an error or is ignored.
void reportInsertError(const CThostFtdcInputOrderField* pInputOrder, const CThostFtdcRspInfoField* pRspInfo);
// Header-only "CANCEL01" or "MODIFY01" for an action answer, by its ActionFlag.
void reportActionAnswer(const CThostFtdcInputOrderActionField* pInputOrderAction,
                        const CThostFtdcRspInfoField* pRspInfo);
// The same for an action error notice, which carries an error or is ignored.
void reportActionError(const CThostFtdcOrderActionField* pOrderAction, const CThostFtdcRspInfoField* pRspInfo);

#endif
