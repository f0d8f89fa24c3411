// Placeholder until the instrument download lands.
#include "session/CQBHandler.h"

void CQBHandler::OnRspQryInstrument(CThostFtdcInstrumentField*, CThostFtdcRspInfoField*, int, bool) {}
