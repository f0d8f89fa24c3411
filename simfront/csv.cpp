/*
 * Cuts comma-separated text into rows keyed by column name and reads their fields as text, double
 * or int. forEachCsvRow does the reading and parseCsv only collects its rows; intField builds on
 * numberField, which builds on field. A row carries its line number, so a bad value found later is
 * still reported by line.
 */
#include "simfront/csv.h"

#include <sstream>
#include <stdexcept>

namespace simfront {
namespace {

std::vector<std::string> splitCommas(const std::string& line) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, ',')) parts.push_back(part);
    // getline gives nothing after a closing comma, so the empty last field is added here: "a,b,"
    // has three fields, not two.
    if (!line.empty() && line.back() == ',') parts.emplace_back();
    return parts;
}

std::runtime_error lineError(int line, const std::string& what) {
    return std::runtime_error("line " + std::to_string(line) + ": " + what);
}

}  // namespace

std::vector<CsvRow> parseCsv(const std::string& text) {
    std::vector<CsvRow> rows;
    forEachCsvRow(text, [&](const CsvRow& row) { rows.push_back(row); });
    return rows;
}

void forEachCsvRow(const std::string& text, const std::function<void(const CsvRow&)>& take) {
    std::vector<std::string> header;
    CsvRow row;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Done before the empty test, or a blank line ending in CRLF would pass for a header or a
        // row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> parts = splitCommas(line);
        if (header.empty()) {
            header = parts;
            continue;
        }
        if (parts.size() != header.size())
            throw lineError(
                number, "expected " + std::to_string(header.size()) + " fields, found " + std::to_string(parts.size()));
        // The row's map keeps its nodes from one line to the next.
        row.lineNumber = number;
        // The counts match, so no value of the previous line survives. `take` gets this same
        // object for the next line too and must copy what it keeps.
        for (size_t i = 0; i < parts.size(); ++i) row.fields[header[i]] = std::move(parts[i]);
        take(row);
    }
}

const std::string& field(const CsvRow& row, const std::string& name) {
    auto it = row.fields.find(name);
    if (it == row.fields.end()) throw lineError(row.lineNumber, "no column " + name);
    return it->second;
}

double numberField(const CsvRow& row, const std::string& name) {
    const std::string& text = field(row, name);
    try {
        size_t used = 0;
        double value = std::stod(text, &used);
        // stod stops at the first character it cannot use: "12x" uses 2 of 3 and falls through to
        // the throw.
        if (used == text.size()) return value;
    } catch (const std::exception&) {}
    throw lineError(row.lineNumber, name + " is not a number: " + text);
}

int intField(const CsvRow& row, const std::string& name) {
    double value = numberField(row, name);
    if (value != double(int(value))) throw lineError(row.lineNumber, name + " is not a whole number");
    return int(value);
}

}  // namespace simfront
