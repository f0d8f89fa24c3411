// Records are written in ascending key order, day orders left out; the lines
// the store could not hold as records follow them, in file order, as they were
// read. The file is replaced atomically.
#include "gtc/gtc_store.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "base/CallbackWrapper.h"
#include "base/line_splitter.h"
#include "base/atomic_file.h"
#include "gtc/gtc_lines.h"

namespace {

// Reading needs the joined path and atomicfile::replace takes directory and name apart. Two log
// texts below spell the file name out themselves, so a rename must reach them too.
const char kDirectory[] = "config";
const char kFileName[] = "GTC_China.dat";

std::string filePath() { return std::string(kDirectory) + "/" + kFileName; }

// The whole file, or nothing when it is missing or unreadable.
std::optional<std::string> readFile() {
    // Binary mode keeps the CR LF bytes as they are stored on every platform.
    std::ifstream in(filePath(), std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return content;
}

void logUnread(std::size_t lineNumber, const char* problem, const char* fate) {
    char line[256];
    std::snprintf(line, sizeof line, "loadGTC: %s line %zu %s; %s", kFileName, lineNumber, problem, fate);
    gCallbackObj.log(2, line);
}

}  // namespace

// Ownership of a readable record passes through release() and addRecord to the registry. Only
// Unread lines are kept for writing back; a dropped day order leaves nothing but its log line.
void GtcStore::takeLine(const std::string& text, std::size_t lineNumber, LineOfKey& lineOfKey) {
    gtcfile::LineReading reading = gtcfile::readLine(text);
    switch (reading.outcome) {
    case gtcfile::LineReading::Outcome::Record:
        addRecord(reading.key, reading.record.release(), lineNumber, lineOfKey);
        break;
    case gtcfile::LineReading::Outcome::DayOrder: logUnread(lineNumber, reading.problem, "a day order, dropped"); break;
    case gtcfile::LineReading::Outcome::Unread:
        logUnread(lineNumber, reading.problem, "kept as it is");
        unreadLines.push_back(text);
        break;
    }
}

// The later line wins; the earlier one is dropped, and the log says which.
void GtcStore::addRecord(int32_t key, COrderInfo* record, std::size_t lineNumber, LineOfKey& lineOfKey) {
    if (registry.m_map.count(key) != 0) {
        char line[160];
        const auto earlier = lineOfKey.find(key);
        // Not found means the record was in the registry before this load began, since lineOfKey
        // starts empty with each load.
        if (earlier != lineOfKey.end()) {
            std::snprintf(line, sizeof line, "loadGTC: %s line %zu has the key %ld of line %zu; line %zu dropped",
                          kFileName, lineNumber, static_cast<long>(key), earlier->second, earlier->second);
        } else {
            std::snprintf(line, sizeof line,
                          "loadGTC: %s line %zu has the key %ld of a record already loaded; that record dropped",
                          kFileName, lineNumber, static_cast<long>(key));
        }
        gCallbackObj.log(2, line);
    }
    lineOfKey[key] = lineNumber;
    registry.addPair(key, record);
}

std::string GtcStore::reverseRecordsIntoFileContent() {
    std::string out;
    for (auto& [key, record] : registry.m_map) {
        // Tested before appendRecordLine, which reverses the record and so spoils its field
        // accessors.
        if (gtcfile::isDayOrder(record->getValidDate())) continue;
        gtcfile::appendRecordLine(out, key, *record);
    }
    for (const std::string& line : unreadLines) {
        out.append(line);
        out.append("\r\n");
    }
    return out;
}

// Uses the same day-order test as reverseRecordsIntoFileContent, and the two must stay alike. It
// reverses nothing and does not count unreadLines, which are empty while the store is not loaded.
std::size_t GtcStore::recordsToWrite() const {
    std::size_t count = 0;
    for (const auto& entry : registry.m_map) {
        if (!gtcfile::isDayOrder(entry.second->getValidDate())) ++count;
    }
    return count;
}

int GtcStore::loadGTC() {
    // Without this a second load would hold the kept lines twice, and stop would write them twice.
    unreadLines.clear();
    std::error_code ec;
    // The error_code overload reports a failure as false instead of throwing.
    const bool regular = std::filesystem::is_regular_file(filePath(), ec);
    std::optional<std::string> content;
    if (regular) content = readFile();
    // A missing file counts as Loaded with no content, so stop may create it. Something present
    // but not read, such as a directory of that name, becomes Unreadable, which blocks the write.
    const bool unreadable = !content && std::filesystem::exists(filePath(), ec);
    state = unreadable ? FileState::Unreadable : FileState::Loaded;
    if (unreadable) {
        gCallbackObj.log(
            2, "loadGTC: GTC_China.dat is there but cannot be read; nothing loaded, and stop will leave it as it is");
    }
    if (!content) return 0;
    LineOfKey lineOfKey;
    std::size_t lineNumber = 0;
    // Lines are numbered from 1, and unread ones count too, so the log matches the file.
    for (std::string_view line : splitLines(*content)) takeLine(std::string(line), ++lineNumber, lineOfKey);
    return 0;
}

int GtcStore::persistGTC() {
    // Never loaded (stop without start): the file holds orders this store has
    // not seen, and writing the registry would replace them.
    if (state == FileState::NotLoaded) {
        // Logs only when orders would go unwritten; a stop with nothing to write stays silent.
        if (const std::size_t count = recordsToWrite(); count > 0) {
            char line[192];
            std::snprintf(line, sizeof line,
                          "persistGTC: the store was not loaded at start; %zu %s not written, %s left as it was", count,
                          count == 1 ? "order" : "orders", kFileName);
            gCallbackObj.log(2, line);
        }
        return 0;
    }
    if (state == FileState::Unreadable) {
        gCallbackObj.log(2, "persistGTC: GTC_China.dat could not be read at start; the old file is left as it was");
        return 0;
    }
    // Empty content is still written: if the file held only day orders, it is replaced by an empty
    // one.
    const std::string content = reverseRecordsIntoFileContent();
    atomicfile::Result result = atomicfile::replace(kDirectory, kFileName, content);
    // No config directory and nothing to keep: there is nothing to lose.
    if (result.missingDirectory && content.empty()) return 0;
    // A problem can also accompany a successful replacement, when only the directory flush failed;
    // the old-file suffix is then left out.
    if (!result.problem.empty()) {
        char line[512];
        std::snprintf(line, sizeof line, "persistGTC: %s%s", result.problem.c_str(),
                      result.replaced ? "" : "; the old file is left as it was");
        gCallbackObj.log(2, line);
    }
    return 0;
}
