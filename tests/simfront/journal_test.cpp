// The journal file: records read back as written, a record torn or damaged
// at the end dropped (logged, cut off the file, never read as garbage), the
// file owner-only, and a file that is not a journal refused.
#include "simfront/journal.h"
#include "support/sim_harness.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using namespace simfront;
using simtest::freshFolder;
using simtest::put;

namespace {

std::vector<JournalEntry> sampleEntries() {
    CThostFtdcReqUserLoginField login = {};
    put(login.BrokerID, "9999");
    put(login.UserID, "8002");
    put(login.Password, "sim8002");
    CThostFtdcInputOrderField order = simtest::limitOrder("m2505", '0', '0', 2690, 1, "7");
    std::vector<JournalEntry> entries(4);
    entries[0] = {JournalEntry::Kind::Connect, 1000, 1, {}};
    entries[1] = {
        JournalEntry::Kind::Request, 1001, 1, {RequestKind::UserLogin, 5, login, {THOST_TERT_RESUME, 3, "20250106"}}};
    entries[2] = {JournalEntry::Kind::Request, 1002, 1, {RequestKind::OrderInsert, 6, order, {}}};
    entries[3] = {JournalEntry::Kind::Disconnect, 1003, 1, {}};
    entries[1].secretAccepted = true;
    return entries;
}

void writeEntries(const std::string& path, const std::vector<JournalEntry>& entries) {
    std::vector<JournalEntry> none;
    Journal journal(path, JournalSync::Always, nullptr, none);
    for (const JournalEntry& e : entries) journal.append(e);
}

std::vector<JournalEntry> readEntries(const std::string& path, std::vector<std::string>* log = nullptr) {
    std::vector<JournalEntry> entries;
    Journal journal(
        path, JournalSync::Never,
        [log](const std::string& line) {
            if (log) log->push_back(line);
        },
        entries);
    return entries;
}

// What tells two entries apart for the engine that carries them out.
std::string describe(const JournalEntry& e) {
    std::string text = std::to_string(int(e.kind)) + "@" + std::to_string(e.timeMs) + "#" +
                       std::to_string(e.connectionId) + (e.secretAccepted ? " secret accepted" : "");
    if (e.kind != JournalEntry::Kind::Request) return text;
    text += " kind " + std::to_string(int(e.request.kind)) + " id " + std::to_string(e.request.requestId);
    if (const auto* l = std::get_if<CThostFtdcReqUserLoginField>(&e.request.body))
        text += std::string(" user ") + l->UserID + " password " + l->Password + " flow " +
                std::to_string(e.request.flow.mode) + "/" + std::to_string(e.request.flow.lastSequence) + "/" +
                e.request.flow.tradingDay;
    if (const auto* o = std::get_if<CThostFtdcInputOrderField>(&e.request.body))
        text += std::string(" order ") + o->InstrumentID + " ref " + o->OrderRef + " price " +
                std::to_string(o->LimitPrice);
    return text;
}

std::vector<std::string> described(const std::vector<JournalEntry>& entries) {
    std::vector<std::string> out;
    for (const JournalEntry& e : entries) out.push_back(describe(e));
    return out;
}

}  // namespace

TEST(Journal, RecordsReadBackAsWrittenAndAppendsFollowThem) {
    std::string path = journalPath(freshFolder(), "20250106");
    std::vector<JournalEntry> written = sampleEntries();
    writeEntries(path, {written[0], written[1]});
    {
        std::vector<JournalEntry> entries;
        Journal journal(path, JournalSync::Never, nullptr, entries);
        EXPECT_EQ(described(entries), described({written[0], written[1]}));
        journal.append(written[2]);
        journal.append(written[3]);
    }
    EXPECT_EQ(described(readEntries(path)), described(written));
}

TEST(Journal, ARecordTornOrDamagedAtTheEndIsDroppedLoggedAndCutOff) {
    const std::vector<JournalEntry> written = sampleEntries();
    const std::string whole = [&] {
        std::string path = journalPath(freshFolder("-whole"), "20250106");
        writeEntries(path, written);
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::string withoutLast = [&] {
        std::string path = journalPath(freshFolder("-three"), "20250106");
        writeEntries(path, {written[0], written[1], written[2]});
        return std::to_string(std::filesystem::file_size(path));
    }();
    const size_t lastStart = std::stoul(withoutLast);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"one byte of the last record's length", whole.substr(0, lastStart + 1)},
        {"its header without the payload", whole.substr(0, lastStart + 8)},
        {"all but its last byte", whole.substr(0, whole.size() - 1)},
        {"its last byte changed", whole.substr(0, whole.size() - 1) + char(whole.back() ^ 0x40)},
        // The last record is a disconnection: 14 bytes of payload, its time
        // from the 2nd; a changed time still reads as a record, but not whole.
        {"a byte of its time changed",
         whole.substr(0, whole.size() - 12) + char(whole[whole.size() - 12] ^ 0x01) + whole.substr(whole.size() - 11)},
        {"a length far past the file", whole.substr(0, lastStart) + std::string("\xff\xff\xff\x7f\0\0\0\0", 8)},
    };
    for (const auto& c : cases) {
        std::string path = journalPath(freshFolder("-torn"), "20250106");
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::vector<std::string> log;
        EXPECT_EQ(described(readEntries(path, &log)), described({written[0], written[1], written[2]})) << c.what;
        ASSERT_EQ(log.size(), 1u) << c.what;
        EXPECT_NE(log[0].find("not a whole record"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("at offset " + withoutLast), std::string::npos) << log[0];
        EXPECT_EQ(std::filesystem::file_size(path), lastStart) << c.what << ": cut back to the last whole record";
        std::vector<JournalEntry> none;
        {
            Journal journal(path, JournalSync::Never, nullptr, none);
            journal.append(written[3]);
        }
        EXPECT_EQ(described(readEntries(path)), described(written)) << c.what << ": appends follow the whole ones";
    }
}

TEST(Journal, TheFileIsOwnerOnlyAndAnotherFileIsRefused) {
    std::string folder = freshFolder();
    std::string fresh = journalPath(folder, "20250106");
    readEntries(fresh);
    struct stat st = {};
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "made new";
    chmod(fresh.c_str(), 0644);
    readEntries(fresh);
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "found readable by others";

    std::string other = journalPath(folder, "20250107");
    std::ofstream(other) << "broker = \"9999\"\n";
    chmod(other.c_str(), 0644);
    EXPECT_THROW(readEntries(other), std::runtime_error);
    ASSERT_EQ(stat(other.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "not a journal: its mode is not touched";
    std::ifstream in(other);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "broker = \"9999\"\n") << "left as it was";
}
