#include "flow_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace nuvtrade {
namespace {

constexpr size_t kCopySize = 64, kSlotSize = 2 * kCopySize;
constexpr char kMagic[4] = {'N', 'U', 'V', 'F'};
constexpr size_t kDayOffset = 8, kDayRoom = 12, kGenerationOffset = 20, kSumOffset = 56;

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

void encodeCopy(const FlowPoint& point, uint32_t generation, unsigned char (&copy)[kCopySize]) {
    std::memset(copy, 0, kCopySize);
    std::memcpy(copy, kMagic, sizeof kMagic);
    putLittle(copy + 4, uint32_t(std::max(point.lastSequence, 0)), 4);
    std::memcpy(copy + kDayOffset, point.tradingDay.data(), std::min(point.tradingDay.size(), kDayRoom - 1));
    putLittle(copy + kGenerationOffset, generation, 4);
    putLittle(copy + kSumOffset, fnv1a(copy, kSumOffset), 8);
}

enum class CopyState { Empty, Whole, Broken };

struct Copy {
    CopyState state = CopyState::Empty;
    FlowPoint point;
    uint32_t generation = 0;
};

Copy decodeCopy(const unsigned char* bytes, size_t size) {
    Copy copy;
    if (std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; })) return copy;
    if (size < kCopySize || std::memcmp(bytes, kMagic, sizeof kMagic) != 0 ||
        getLittle(bytes + kSumOffset, 8) != fnv1a(bytes, kSumOffset)) {
        copy.state = CopyState::Broken;
        return copy;
    }
    copy.state = CopyState::Whole;
    copy.point.lastSequence = int(std::min<uint64_t>(getLittle(bytes + 4, 4), INT32_MAX));
    copy.point.tradingDay.assign(reinterpret_cast<const char*>(bytes + kDayOffset),
                                 strnlen(reinterpret_cast<const char*>(bytes + kDayOffset), kDayRoom));
    copy.generation = uint32_t(getLittle(bytes + kGenerationOffset, 4));
    return copy;
}

// Trading days are YYYYMMDD: as texts of one length they order as dates.
bool laterDay(const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() > b.size() : a > b; }

// What one slot says: its newer whole copy, the other when that one is
// spoilt (`fellBack`), nothing when both are empty, broken when no copy is
// whole. Two copies of one generation are two points: the lower one is kept.
struct SlotReading {
    bool used = false, broken = false, fellBack = false;
    FlowPoint point;
    uint32_t generation = 0;
};

SlotReading readSlot(const unsigned char* bytes, size_t size) {
    Copy a = decodeCopy(bytes, std::min(size, kCopySize));
    Copy b = size > kCopySize ? decodeCopy(bytes + kCopySize, size - kCopySize) : Copy{};
    SlotReading slot;
    slot.used = a.state != CopyState::Empty || b.state != CopyState::Empty;
    if (a.state != CopyState::Whole && b.state != CopyState::Whole) {
        slot.broken = slot.used;
        return slot;
    }
    const Copy* newer = &a;
    if (a.state != CopyState::Whole || (b.state == CopyState::Whole && b.generation > a.generation)) newer = &b;
    const Copy* older = newer == &a ? &b : &a;
    slot.point = newer->point;
    slot.generation = std::max(a.generation, b.generation);
    if (older->state == CopyState::Whole && older->generation == newer->generation &&
        (laterDay(slot.point.tradingDay, older->point.tradingDay) ||
         (older->point.tradingDay == slot.point.tradingDay && older->point.lastSequence < slot.point.lastSequence)))
        slot.point = older->point;
    // A spoilt copy is the one a torn write was putting down: the whole one
    // is the point before it.
    slot.fellBack = older->state == CopyState::Broken;
    return slot;
}

struct FileReading {
    FlowPoint lowest;
    int fellBack = 0;  // slots read from their older copy
    bool broken = false;
};

// The lowest point of the newest day among the slots, or that day's start
// when any slot is broken or of an older day.
FileReading readFile(const std::vector<unsigned char>& bytes) {
    FileReading file;
    std::vector<FlowPoint> points;
    for (size_t at = 0; at < bytes.size(); at += kSlotSize) {
        SlotReading slot = readSlot(bytes.data() + at, std::min(kSlotSize, bytes.size() - at));
        file.broken = file.broken || slot.broken;
        file.fellBack += slot.fellBack;
        if (slot.used && !slot.broken) points.push_back(slot.point);
    }
    FlowPoint& lowest = file.lowest;
    for (const FlowPoint& p : points)
        if (laterDay(p.tradingDay, lowest.tradingDay)) lowest = p;
    for (const FlowPoint& p : points)
        lowest.lastSequence = std::min(lowest.lastSequence, p.tradingDay == lowest.tradingDay ? p.lastSequence : 0);
    if (file.broken) lowest.lastSequence = 0;
    return file;
}

uint32_t highestGeneration(const std::vector<unsigned char>& bytes, int slot) {
    size_t at = size_t(slot) * kSlotSize;
    if (at >= bytes.size()) return 0;
    return readSlot(bytes.data() + at, std::min(kSlotSize, bytes.size() - at)).generation;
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
    if (slot_ < 0) return;
    // The slot may hold the point of a client that ended further on than
    // where this one starts: both its copies hold this one's start from now on.
    generation_ = highestGeneration(io_.readAll(kMaxFlowSlots * kSlotSize), slot_);
    for (int copy = 0; copy < 2; ++copy) {
        written_.lastSequence = -1;
        write(start_);
    }
}

FlowFile::~FlowFile() {
    if (slot_ >= 0) io_.flushToDisk();
}  // the file closes with io_, which gives the slot's lock back

void FlowFile::open() {
    std::string why;
    writable_ = io_.openForWriting(path_, why);
    if (writable_) return;
    io_.openForReading(path_);
    complain("cannot open it for writing: " + why);
}

void FlowFile::readStart() {
    if (!io_.isOpen()) return;
    FileReading file = readFile(io_.readAll(kMaxFlowSlots * kSlotSize));
    start_ = file.lowest;
    if (file.broken)
        std::fprintf(stderr,
                     "nuvtrade traderapi: flow file %s: a slot does not read back whole; resuming from the day's "
                     "start\n",
                     path_.c_str());
    else if (file.fellBack > 0)
        std::fprintf(stderr,
                     "nuvtrade traderapi: flow file %s: the last write of %d slot(s) was torn; resuming from the "
                     "point before it\n",
                     path_.c_str(), file.fellBack);
}

void FlowFile::claimSlot() {
    for (int slot = 0; slot < kMaxFlowSlots; ++slot) {
        if (io_.lockRange(uint64_t(slot) * kSlotSize, kSlotSize)) {
            slot_ = slot;
            return;
        }
    }
    complain("every slot is taken by a running client");
}

// The copy the last write did not touch is written: the one before stays
// whole whatever becomes of this write.
void FlowFile::write(const FlowPoint& point) {
    if (point == written_ || slot_ < 0) return;
    uint32_t generation = generation_ + 1;
    unsigned char copy[kCopySize];
    encodeCopy(point, generation, copy);
    uint64_t at = uint64_t(slot_) * kSlotSize + (generation % 2) * kCopySize;
    std::string why;
    if (!io_.writeAt(copy, kCopySize, at, why)) {
        complain("cannot write it: " + why);
        return;
    }
    generation_ = generation;
    written_ = point;
}

bool FlowFile::writesAreStores() const { return slot_ >= 0 && io_.maps(uint64_t(slot_) * kSlotSize, kSlotSize); }

// Once per file: a client that cannot keep its point goes on with it in
// memory, and says so without filling the log.
void FlowFile::complain(const std::string& what) {
    if (complained_) return;
    complained_ = true;
    std::fprintf(stderr, "nuvtrade traderapi: flow file %s: %s; the resume point is kept in memory only\n",
                 path_.c_str(), what.c_str());
}

}  // namespace nuvtrade
