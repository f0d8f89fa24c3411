/*
 * Turns recorded CSV text into ticks, kept in the order the rows come. A row's time is checked and
 * converted first, then compared with the tick before it, and then its prices and levels are read.
 * A bad row throws with its line number, so a caller gets the whole recording or none of it.
 */
#include "simfront/recorded_ticks.h"

#include "simfront/csv.h"

#include <stdexcept>

namespace simfront {
namespace {

std::runtime_error lineError(const CsvRow& row, const std::string& what) {
    return std::runtime_error("line " + std::to_string(row.lineNumber) + ": " + what);
}

bool digits(const std::string& text, size_t at, size_t count) {
    if (at + count > text.size()) return false;
    for (size_t i = at; i < at + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

int64_t timeOfDayMs(const CsvRow& row) {
    const std::string& t = field(row, "time");
    // The shape is settled before std::stoi runs, so the pieces cut out below hold digits alone.
    bool shape = (t.size() == 8 || (t.size() == 12 && t[8] == '.' && digits(t, 9, 3))) && digits(t, 0, 2) &&
                 t[2] == ':' && digits(t, 3, 2) && t[5] == ':' && digits(t, 6, 2);
    if (!shape) throw lineError(row, "time '" + t + "': expected HH:MM:SS or HH:MM:SS.mmm");
    int h = std::stoi(t.substr(0, 2)), m = std::stoi(t.substr(3, 2)), s = std::stoi(t.substr(6, 2));
    int ms = t.size() == 12 ? std::stoi(t.substr(9, 3)) : 0;
    if (h > 23 || m > 59 || s > 59) throw lineError(row, "time '" + t + "' is not a time of day");
    // For example, 09:30:15.250 gives ((9 * 60 + 30) * 60 + 15) * 1000 + 250 = 34215250.
    return ((int64_t(h) * 60 + m) * 60 + s) * 1000 + ms;
}

}  // namespace

std::vector<RecordedTick> parseRecordedTicks(const std::string& csvText) {
    std::vector<RecordedTick> ticks;
    forEachCsvRow(csvText, [&](const CsvRow& row) {
        RecordedTick t;
        t.timeMs = timeOfDayMs(row);
        // Equal times pass, and the order holds across all instruments, not per instrument.
        if (!ticks.empty() && t.timeMs < ticks.back().timeMs) throw lineError(row, "time goes back");
        t.instrument = field(row, "instrument");
        t.last = numberField(row, "last");
        t.volume = intField(row, "volume");
        // Levels end at the first missing bid column: with bid2 but no bid3, levels 3 to 5 keep
        // their zeros and a bid4 is not read.
        for (int i = 0; i < RecordedTick::kLevels; ++i) {
            std::string n = std::to_string(i + 1);
            // The first level is required, the deeper ones are optional.
            if (i > 0 && !row.fields.count("bid" + n)) break;
            t.bid[i] = numberField(row, "bid" + n);
            t.bidVolume[i] = intField(row, "bid_volume" + n);
            t.ask[i] = numberField(row, "ask" + n);
            t.askVolume[i] = intField(row, "ask_volume" + n);
            if (t.bidVolume[i] < 0 || t.askVolume[i] < 0) throw lineError(row, "a level's volume is negative");
        }
        ticks.push_back(std::move(t));
    });
    return ticks;
}

}  // namespace simfront
