// The contract the order and report tests trade: SHFE cu1405, host code
// SQ-cu1405.
#ifndef NUVTRADE_TESTS_COPPER_CONTRACT_H
#define NUVTRADE_TESTS_COPPER_CONTRACT_H

#include "refdata/code_map.h"
#include "support/records.h"

// Maps SHFE cu1405 to the host code SQ-cu1405, as the instrument download does.
inline void mapCopperContract() {
    const CThostFtdcInstrumentField instrument = testsupport::instrumentRecord("SHFE", "cu1405");
    makeCodeMap(&instrument);
}

#endif
