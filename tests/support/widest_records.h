// Records that reach every width at once, for the tests of the size proofs
// beside the adapter's fixed buffers: every text field full without its NUL
// ('x', so no code map knows the instrument), every number at its longest
// text, dates as long as a front sends them.
#ifndef NUVTRADE_TESTS_SUPPORT_WIDEST_RECORDS_H
#define NUVTRADE_TESTS_SUPPORT_WIDEST_RECORDS_H

#include "ThostFtdcUserApiStruct.h"

namespace testsupport {

// Prices "-1.79769e+308", volumes -2147483648, dates "20261231".
CThostFtdcOrderField widestOrder();
CThostFtdcTradeField widestTrade();
// Every text and flag 'x', whole numbers -2147483648, ticks and ratios -DBL_MAX.
CThostFtdcInstrumentField widestInstrument();

}  // namespace testsupport

#endif
