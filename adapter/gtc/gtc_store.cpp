// Loads config/GTC_China.dat into the registry at start and writes it back at
// stop. Records are written in ascending key order, day orders left out; the
// lines the store could not hold as records follow them, in file order, as
// they were read. The file is replaced atomically.
#include "gtc/gtc_store.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "base/CallbackWrapper.h"
#include "gtc/atomic_file.h"
#include "gtc/gtc_lines.h"
#include "gtc/unread_lines.h"
#include "orders/XRefMap.h"

namespace {

const char kDirectory[] = "config";
const char kFileName[] = "GTC_China.dat";

// Set by loadGTC when the file is there but could not be read: stop must not
// replace orders it never saw.
bool fileUnreadable = false;

std::string filePath() { return std::string(kDirectory) + "/" + kFileName; }

// The whole file, or nothing when it is missing or unreadable.
std::optional<std::string> readFile() {
    std::ifstream in(filePath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return content;
}

void logUnread(std::size_t lineNumber, const char* problem, const char* fate) {
    char line[256];
    std::snprintf(line, sizeof line, "loadGTC: %s line %zu %s; %s", kFileName, lineNumber, problem, fate);
    gCallbackObj.log(2, line);
}

void takeLine(const std::string& text, std::size_t lineNumber) {
    gtcfile::LineReading reading = gtcfile::readLine(text);
    switch (reading.outcome) {
    case gtcfile::LineReading::Outcome::Record:
        gXRefMap.addPair(reading.key, reading.record.release());
        break;
    case gtcfile::LineReading::Outcome::DayOrder:
        logUnread(lineNumber, reading.problem, "a day order, dropped");
        break;
    case gtcfile::LineReading::Outcome::Unread:
        logUnread(lineNumber, reading.problem, "kept as it is");
        gtcfile::unreadLines().push_back(text);
        break;
    }
}

std::string fileContent() {
    std::string out;
    for (auto& [key, record] : gXRefMap.m_map) {
        if (gtcfile::isDayOrder(record->getValidDate())) continue;
        gtcfile::appendRecordLine(out, key, *record);
    }
    for (const std::string& line : gtcfile::unreadLines()) {
        out.append(line);
        out.append("\r\n");
    }
    return out;
}

}  // namespace

int loadGTC() {
    gtcfile::unreadLines().clear();
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(filePath(), ec);
    std::optional<std::string> content;
    if (regular) content = readFile();
    fileUnreadable = !content && std::filesystem::exists(filePath(), ec);
    if (fileUnreadable) {
        gCallbackObj.log(2, "loadGTC: GTC_China.dat is there but cannot be read; nothing loaded, and stop will leave it as it is");
    }
    if (!content) return 0;
    std::size_t lineNumber = 0;
    for (const std::string& line : gtcfile::splitLines(*content)) takeLine(line, ++lineNumber);
    return 0;
}

int persistGTC() {
    if (fileUnreadable) {
        gCallbackObj.log(2, "persistGTC: GTC_China.dat could not be read at start; the old file is left as it was");
        return 0;
    }
    const std::string content = fileContent();
    atomicfile::Result result = atomicfile::replace(kDirectory, kFileName, content);
    // No config directory and nothing to keep: there is nothing to lose.
    if (result.missingDirectory && content.empty()) return 0;
    if (!result.problem.empty()) {
        char line[512];
        std::snprintf(line, sizeof line, "persistGTC: %s%s", result.problem.c_str(),
                      result.replaced ? "" : "; the old file is left as it was");
        gCallbackObj.log(2, line);
    }
    return 0;
}
