// The comma-separated rows of the data files.
#ifndef NUVTRADE_SIMFRONT_CSV_H
#define NUVTRADE_SIMFRONT_CSV_H

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace simfront {

struct CsvRow {
    int lineNumber = 0;
    std::map<std::string, std::string> fields;  // by column name
};

// Skips empty lines and lines starting with '#'; the first other line names the
// columns. Fields carry no quoting. Throws std::runtime_error for a row whose
// field count differs from the header's.
std::vector<CsvRow> parseCsv(const std::string& text);
// The same rows handed to `take` one at a time, so that a large file is never
// held as rows all at once.
void forEachCsvRow(const std::string& text, const std::function<void(const CsvRow&)>& take);

// The named field of the row; throws std::runtime_error naming the line when
// absent, or when a number does not parse.
const std::string& field(const CsvRow& row, const std::string& name);
double numberField(const CsvRow& row, const std::string& name);
int intField(const CsvRow& row, const std::string& name);

}  // namespace simfront

#endif
