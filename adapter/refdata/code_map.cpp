// Placeholder until the code mapping lands: nothing is mapped.
#include "refdata/code_map.h"

int makeCodeMap(const CThostFtdcInstrumentField*) { return 0; }
const CodeBean* findByHostCode(std::string_view) { return nullptr; }
const CodeBean* findByInstrument(std::string_view) { return nullptr; }
void releaseCodeMap() {}
