// Recorded market ticks, read from a CSV file: one row per tick, in time
// order, with the columns
//   time         HH:MM:SS or HH:MM:SS.mmm
//   instrument   the instrument's id
//   last         last trade price
//   volume       the day's lots traded so far
//   bid1, bid_volume1, ask1, ask_volume1   the best prices and their lots
// and, optionally, bid2 ... bid5, bid_volume2 ... and ask2 ... ask_volume5 for
// the deeper levels. A level whose volume is 0 is empty. Lines starting with
// '#' are comments.
#ifndef NUVTRADE_SIMFRONT_RECORDED_TICKS_H
#define NUVTRADE_SIMFRONT_RECORDED_TICKS_H

#include <cstdint>
#include <string>
#include <vector>

namespace simfront {

struct RecordedTick {
    static constexpr int kLevels = 5;
    int64_t timeMs = 0;  // since midnight
    std::string instrument;
    double last = 0;
    int volume = 0;
    double bid[kLevels] = {};
    int bidVolume[kLevels] = {};
    double ask[kLevels] = {};
    int askVolume[kLevels] = {};
};

// Throws std::runtime_error naming the line at fault: a missing column, a
// number that does not read, a time that is not one or that goes back.
std::vector<RecordedTick> parseRecordedTicks(const std::string& csvText);

}  // namespace simfront

#endif
