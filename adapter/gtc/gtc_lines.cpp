#include "gtc/gtc_lines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/command_layout.h"
#include "base/number_reading.h"

namespace gtcfile {

namespace {

// The part of a reversed command text that holds fields 0 to 25: up to the
// 26th separator, or the whole text when it has fewer.
std::string_view commandPart(const COrderInfo& record) {
    std::string_view text(record.text(), static_cast<std::size_t>(record.textLength()));
    int separators = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '@' && ++separators == orderfield::kCommandFields) return text.substr(0, i);
    }
    return text;
}

// Why a cut line cannot be held as a record, or null when it can.
const char* unreadableBecause(const std::string& line, const COrderInfo& record) {
    if (line.find('\0') != std::string::npos) return "holds a NUL byte";
    if (record.fieldCount() != kLineFields) return "does not hold 29 fields";
    return nullptr;
}

}  // namespace

bool isDayOrder(const char* validity) { return validity != nullptr && validity[0] == '1'; }

LineReading readLine(const std::string& line) {
    LineReading reading;
    auto record = std::make_unique<COrderInfo>(line.c_str());
    if (const char* problem = unreadableBecause(line, *record)) {
        reading.problem = problem;
        return reading;
    }
    const char* problem = nullptr;
    if (!record->setGTCInfo()) {
        problem = "has a good-till-cancel text longer than its room (8, 22)";
    } else if (!wholeFits32(record->field(orderfield::kGtcKey))) {
        problem = "has a key outside the signed 32-bit range";
    }
    if (problem != nullptr) {
        // A day order is dropped at stop anyway: nothing is lost by not keeping it.
        if (isDayOrder(record->getValidDate())) reading.outcome = LineReading::Outcome::DayOrder;
        reading.problem = problem;
        return reading;
    }
    reading.outcome = LineReading::Outcome::Record;
    reading.key = record->m_gtcKey;
    reading.record = std::move(record);
    return reading;
}

void appendRecordLine(std::string& out, int32_t key, COrderInfo& record) {
    record.reverse();
    char tail[64];
    std::snprintf(tail, sizeof tail, "@%ld\r\n", static_cast<long>(key));
    out.append(commandPart(record));
    out.push_back('@');
    out.append(record.m_gtcInfo1);
    out.push_back('@');
    out.append(record.m_gtcInfo2);
    out.append(tail);
}

}  // namespace gtcfile
