// The fixed rule that names an exchange instrument by its host code.
#ifndef NUVTRADE_REFDATA_HOST_CODE_H
#define NUVTRADE_REFDATA_HOST_CODE_H

#include <string_view>

#include "ThostFtdcUserApiStruct.h"
#include "refdata/CodeBean.h"

// The host's prefix for an exchange name ("SHFE" gives "SQ-", "DCE" "DS-",
// "CZCE" "ZS-", "CFFEX" "ZJ-"; exact and case-sensitive), or empty for any
// other name.
std::string_view exchangePrefix(std::string_view exchangeID);

// Fills bean (zero-filled first) from the instrument's ExchangeID and
// InstrumentID: productID, qbProductID and qbCode by the prefix and decade
// rule. False, with bean left zero, when the exchange has no prefix or the
// code is not 4 to 15 characters long: such an instrument has no host code.
bool formCodeBean(const CThostFtdcInstrumentField& instrument, CodeBean& bean);

#endif
