// The GTC file's lines: reading one line into a record, and writing a record
// back as a line.
#ifndef NUVTRADE_GTC_GTC_LINES_H
#define NUVTRADE_GTC_GTC_LINES_H

#include <cstdint>
#include <memory>
#include <string>

#include "base/command_layout.h"
#include "orders/COrderInfo.h"

namespace gtcfile {

// Fields of a stored line: the command's 26, two good-till-cancel texts, the key.
constexpr int kLineFields = orderfield::kStoredFields;

// What became of one stored line.
struct LineReading {
    enum class Outcome {
        Record,    // record holds the line, under key (day orders too: they
                   // displace a record under their key, and stop skips them)
        DayOrder,  // a day order the store cannot hold; dropped, as stop would
        Unread,    // the store cannot hold it as a record; problem says why
    };
    Outcome outcome = Outcome::Unread;
    std::unique_ptr<COrderInfo> record;
    int32_t key = 0;
    const char* problem = "";
};

// Reads a line into a record with its good-till-cancel texts and key. A line
// is Unread when it does not hold 29 fields, holds a NUL byte, has a text
// longer than its room or a key outside the signed 32-bit range: each of those
// would come back as a different line.
LineReading readLine(const std::string& line);

// True when the validity field (24) marks a day order.
bool isDayOrder(const char* validity);

// Appends the record's line, CR LF ended: its command fields 0 to 25 with '@'
// separators, then its two texts and key. Calls record.reverse(), so its field
// accessors no longer yield single fields afterwards.
void appendRecordLine(std::string& out, int32_t key, COrderInfo& record);

}  // namespace gtcfile

#endif
