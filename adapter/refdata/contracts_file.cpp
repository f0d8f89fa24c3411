#include "refdata/contracts_file.h"

#include <cstdio>
#include <fstream>

#include "base/record_field.h"
#include "facade/CallbackWrapper.h"
#include "refdata/code_map.h"

namespace {

constexpr const char* kContractsPath = "config/NUVContracts.cfg";

// One line up to its LF, without the LF; a CR right before the LF is not part
// of the line. A last line without a line end counts as it is.
bool readLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    const bool endedByLF = !in.eof();
    if (endedByLF && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void logLineWithoutComma(int lineNumber) {
    char text[128];
    std::snprintf(text, sizeof text, "loadContracts: line %d of %s has no ',' after the exchange name; skipped",
                  lineNumber, kContractsPath);
    gCallbackObj.log(2, text);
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
    std::string line;
    for (int lineNumber = 1; readLine(in, line); ++lineNumber) {
        if (!line.empty()) mapEntry(line, lineNumber);
    }
    return 0;
}
