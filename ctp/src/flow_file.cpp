#include "flow_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace nuvtrade {
namespace {

constexpr size_t kSlotSize = 64;
constexpr char kMagic[4] = {'N', 'U', 'V', 'F'};
constexpr size_t kDayOffset = 8, kDayRoom = 12, kSumOffset = 56;

uint64_t fnv1a(const unsigned char* bytes, size_t size) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

void putLittle(unsigned char* at, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t getLittle(const unsigned char* at, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= uint64_t(at[i]) << (8 * i);
    return value;
}

void encodeSlot(const FlowPoint& point, unsigned char (&slot)[kSlotSize]) {
    std::memset(slot, 0, kSlotSize);
    std::memcpy(slot, kMagic, sizeof kMagic);
    putLittle(slot + 4, uint32_t(std::max(point.lastSequence, 0)), 4);
    std::memcpy(slot + kDayOffset, point.tradingDay.data(), std::min(point.tradingDay.size(), kDayRoom - 1));
    putLittle(slot + kSumOffset, fnv1a(slot, kSumOffset), 8);
}

enum class SlotState { Empty, Whole, Broken };

SlotState decodeSlot(const unsigned char* slot, FlowPoint& point) {
    if (std::all_of(slot, slot + kSlotSize, [](unsigned char b) { return b == 0; })) return SlotState::Empty;
    if (std::memcmp(slot, kMagic, sizeof kMagic) != 0 || getLittle(slot + kSumOffset, 8) != fnv1a(slot, kSumOffset))
        return SlotState::Broken;
    point.lastSequence = int(std::min<uint64_t>(getLittle(slot + 4, 4), INT32_MAX));
    point.tradingDay.assign(reinterpret_cast<const char*>(slot + kDayOffset),
                            strnlen(reinterpret_cast<const char*>(slot + kDayOffset), kDayRoom));
    return SlotState::Whole;
}

// Trading days are YYYYMMDD: as texts of one length they order as dates.
bool laterDay(const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() > b.size() : a > b; }

// The lowest point of the newest day among the slots, or that day's start
// when any slot is broken or of an older day.
FlowPoint lowestPoint(const std::vector<unsigned char>& bytes) {
    std::vector<FlowPoint> points;
    bool broken = false;
    for (size_t at = 0; at + kSlotSize <= bytes.size(); at += kSlotSize) {
        FlowPoint point;
        SlotState state = decodeSlot(bytes.data() + at, point);
        broken = broken || state == SlotState::Broken;
        if (state == SlotState::Whole) points.push_back(point);
    }
    broken = broken || bytes.size() % kSlotSize != 0;
    FlowPoint lowest;
    for (const FlowPoint& p : points)
        if (laterDay(p.tradingDay, lowest.tradingDay)) lowest = p;
    for (const FlowPoint& p : points)
        lowest.lastSequence = std::min(lowest.lastSequence, p.tradingDay == lowest.tradingDay ? p.lastSequence : 0);
    if (broken) lowest.lastSequence = 0;
    return lowest;
}

}  // namespace

std::string flowFilePath(const std::string& flowPath, const std::string& broker, const std::string& user) {
    std::string folder = flowPath;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "PrivateFlow_" + broker + "_" + user + ".con";
}

FlowFile::FlowFile(std::string path) : path_(std::move(path)) {
    open();
    readStart();
    if (!writable_) return;
    claimSlot();
    // The slot may hold the point of a client that ended further on than
    // where this one starts: it holds this one's start from now on.
    written_.lastSequence = -1;
    write(start_);
}

FlowFile::~FlowFile() {
    if (file_.isOpen() && slot_ >= 0) file_.flush();
    // file_ closes itself, which gives the slot's lock back.
}

void FlowFile::open() {
    std::string why;
    writable_ = file_.openReadWrite(path_, why);
    if (writable_) return;
    file_.openReadOnly(path_);
    complain("cannot open it for writing: " + why);
}

void FlowFile::readStart() {
    if (!file_.isOpen()) return;
    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    uint64_t at = 0;
    long long got;
    while ((got = file_.readAt(buffer, sizeof buffer, at)) > 0 && bytes.size() < kMaxFlowSlots * kSlotSize + 1) {
        bytes.insert(bytes.end(), buffer, buffer + got);
        at += got;
    }
    start_ = lowestPoint(bytes);
}

void FlowFile::claimSlot() {
    for (int slot = 0; slot < kMaxFlowSlots; ++slot) {
        if (file_.holdSlot(slot, kSlotSize)) {
            slot_ = slot;
            return;
        }
    }
    complain("every slot is taken by a running client");
}

void FlowFile::write(const FlowPoint& point) {
    if (point == written_ || slot_ < 0) return;
    unsigned char slot[kSlotSize];
    encodeSlot(point, slot);
    std::string why;
    const long long put = file_.writeAt(slot, kSlotSize, uint64_t(slot_) * kSlotSize, why);
    if (put != static_cast<long long>(kSlotSize)) {
        complain("cannot write it: " + (put < 0 ? why : std::string("short write")));
        return;
    }
    written_ = point;
}

// Once per file: a client that cannot keep its point goes on with it in
// memory, and says so without filling the log.
void FlowFile::complain(const std::string& what) {
    if (complained_) return;
    complained_ = true;
    std::fprintf(stderr, "nuvtrade traderapi: flow file %s: %s; the resume point is kept in memory only\n",
                 path_.c_str(), what.c_str());
}

}  // namespace nuvtrade
