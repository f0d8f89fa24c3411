// The journal's records; its file's system calls are in journal_file_*.cpp.
#include "simfront/journal.h"

#include "wire/frame_reader.h"
#include "wire/wire_format.h"

#include <cstring>
#include <stdexcept>

namespace simfront {
namespace {

constexpr char kMagic[8] = {'N', 'U', 'V', 'J', 'R', 'N', 'L', '1'};
constexpr size_t kHeaderBytes = 8;               // payload length, CRC
constexpr size_t kFixedPayload = 1 + 8 + 4 + 1;  // kind, time, connection, secret accepted
// No record is near this; a length past it is a torn or damaged one.
constexpr uint32_t kMaxPayload = 1u << 16;
// Records kept waiting for a flush before they are written anyway.
constexpr size_t kMaxPending = 1u << 20;

// CRC-32 (the polynomial of zip and Ethernet), a byte at a time from a table.
struct CrcTable {
    uint32_t entries[256];
    constexpr CrcTable() : entries() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            entries[n] = c;
        }
    }
};
constexpr CrcTable kCrcTable;

uint32_t crc32(const uint8_t* bytes, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = kCrcTable.entries[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

void putLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

uint64_t getLe(const uint8_t* p, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint64_t(p[i]) << (8 * i);
    return value;
}

// One payload read back into an entry; false when it is not one.
bool decodeEntry(const uint8_t* p, size_t size, JournalEntry& entry) {
    if (size < kFixedPayload) return false;
    uint8_t kind = p[0];
    if (kind < uint8_t(JournalEntry::Kind::Connect) || kind > uint8_t(JournalEntry::Kind::Request)) return false;
    entry.kind = JournalEntry::Kind(kind);
    entry.timeMs = int64_t(getLe(p + 1, 8));
    entry.connectionId = int32_t(getLe(p + 9, 4));
    if (p[13] > 1) return false;
    entry.secretAccepted = p[13] == 1;
    if (entry.kind != JournalEntry::Kind::Request) return size == kFixedPayload;
    wire::FrameReader reader;
    reader.append(p + kFixedPayload, size - kFixedPayload);
    wire::Frame frame;
    return reader.next(frame) == wire::FrameReader::Result::Frame && wire::decodeRequest(frame, entry.request);
}

}  // namespace

std::string journalPath(const std::string& folder, const std::string& tradingDay) {
    std::string path = folder.empty() ? std::string(".") : folder;
    if (path.back() != '/') path += '/';
    return path + "nuvfront-" + tradingDay + ".journal";
}

Journal::Journal(std::string path, JournalSync sync, std::function<void(const std::string&)> log,
                 std::vector<JournalEntry>& entries)
    : path_(std::move(path)), sync_(sync), log_(std::move(log)), file_(std::make_unique<JournalFile>(path_)) {
    readAll(entries);
    // It holds every login of the day: no one but its owner reads it. (A file
    // that is not a journal has been refused above, its mode untouched.)
    file_->makeOwnerOnly();
}

Journal::~Journal() { flush(); }

void Journal::readAll(std::vector<JournalEntry>& entries) {
    const std::vector<uint8_t> all = file_->readAll();
    if (all.empty()) {
        if (!file_->append(reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic))
            throw std::runtime_error("cannot write the journal " + path_ + ": " + file_->lastError());
        return;
    }
    if (all.size() < sizeof kMagic || std::memcmp(all.data(), kMagic, sizeof kMagic) != 0)
        throw std::runtime_error("not a journal of nuvfront: " + path_);
    size_t at = sizeof kMagic;
    while (at < all.size()) {
        JournalEntry entry;
        size_t left = all.size() - at;
        uint32_t length = left >= kHeaderBytes ? uint32_t(getLe(&all[at], 4)) : 0;
        bool whole = left >= kHeaderBytes && length <= kMaxPayload && left - kHeaderBytes >= length &&
                     uint32_t(getLe(&all[at + 4], 4)) == crc32(&all[at + kHeaderBytes], length) &&
                     decodeEntry(&all[at + kHeaderBytes], length, entry);
        if (!whole) break;
        entries.push_back(std::move(entry));
        at += kHeaderBytes + length;
    }
    if (at < all.size()) {
        log("journal " + path_ + ": " + std::to_string(all.size() - at) + " bytes at offset " + std::to_string(at) +
            " are not a whole record (torn by a kill); dropped, " + std::to_string(entries.size()) + " records kept");
        file_->cutAt(at);
    }
}

void Journal::append(const JournalEntry& entry) {
    size_t start = pending_.size();
    pending_.resize(start + kHeaderBytes);
    pending_.push_back(uint8_t(entry.kind));
    putLe(pending_, uint64_t(entry.timeMs), 8);
    putLe(pending_, uint32_t(entry.connectionId), 4);
    pending_.push_back(entry.secretAccepted ? 1 : 0);
    if (entry.kind == JournalEntry::Kind::Request) {
        std::vector<uint8_t> frame = wire::encodeRequest(entry.request);
        pending_.insert(pending_.end(), frame.begin(), frame.end());
    }
    size_t length = pending_.size() - start - kHeaderBytes;
    uint32_t crc = crc32(pending_.data() + start + kHeaderBytes, length);
    for (size_t i = 0; i < 4; ++i) {
        pending_[start + i] = uint8_t(length >> (8 * i));
        pending_[start + 4 + i] = uint8_t(crc >> (8 * i));
    }
    if (pending_.size() >= kMaxPending) flush();
}

void Journal::flush() {
    if (pending_.empty()) return;
    // One write for what waits: a kill leaves whole records and at most one
    // torn at the end; a write cut short is taken back, so that the next records
    // follow whole ones.
    bool written = file_->append(pending_.data(), pending_.size());
    if (written && sync_ == JournalSync::Always) written = file_->sync();
    if (!written && !failing_)
        log("cannot write the journal " + path_ + ": " + file_->lastError() + "; the day goes on unkept from here");
    failing_ = !written;
    pending_.clear();
    if (pending_.capacity() > kMaxPending) std::vector<uint8_t>().swap(pending_);
}

}  // namespace simfront
