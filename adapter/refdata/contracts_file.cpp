#include "refdata/contracts_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "base/CallbackWrapper.h"
#include "base/line_splitter.h"
#include "base/record_field.h"
#include "refdata/code_map.h"

namespace {

constexpr const char* kContractsPath = "config/NUVContracts.cfg";

void logLineWithoutComma(int lineNumber) {
    char text[128];
    std::snprintf(text, sizeof text, "loadContracts: line %d of %s has no ',' after the exchange name; skipped",
                  lineNumber, kContractsPath);
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
}

// Maps one non-empty line: field 1 the exchange, field 2 the instrument code,
// later fields ignored; an instrument code holding "SP" is skipped.
void mapEntry(const std::string& line, int lineNumber) {
    const std::vector<std::string> fields = split(line, ",", "");
    if (fields.size() < 2) return logLineWithoutComma(lineNumber);
    if (fields[1].find("SP") != std::string::npos) return;
    CThostFtdcInstrumentField instrument{};
    copyRecordField(instrument.ExchangeID, fields[0].c_str());
    copyRecordField(instrument.InstrumentID, fields[1].c_str());
    makeCodeMap(&instrument);
}

}  // namespace

int loadContracts() {
    std::ifstream in(kContractsPath, std::ios::binary);
    if (!in) return 0;  // no contracts file: nothing is known before the download
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int lineNumber = 0;
    for (std::string_view line : splitLines(content)) {
        ++lineNumber;
        if (!line.empty()) mapEntry(std::string(line), lineNumber);
    }
    return 0;
}
