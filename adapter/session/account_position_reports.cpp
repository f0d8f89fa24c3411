// Placeholder until the account and position answers land.
#include "session/CQBHandler.h"

void CQBHandler::OnRspQryInvestorPosition(CThostFtdcInvestorPositionField*, CThostFtdcRspInfoField*, int, bool) {}
void CQBHandler::OnRspQryTradingAccount(CThostFtdcTradingAccountField*, CThostFtdcRspInfoField*, int, bool) {}
