#include "simfront/private_flow.h"

#include "simfront/same_bytes.h"
#include "simfront/wide_compare.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace simfront {

static_assert(std::is_trivially_copyable_v<Notice>, "a notice is kept as its bytes");

namespace {

constexpr std::size_t kWords = PrivateFlow::kNoticeWords;
static_assert(sizeof(Notice) % 8 == 0, "a notice is whole words (its records hold doubles)");
// The bytes of a notice that differ from the last one, a bit each, as words
// of 64: one for each eight words of the notice.
constexpr std::size_t kGroups = (kWords + 7) / 8;

// A packed notice: what it was packed against (a byte) and how many of its
// bytes changed (two), then for each changed byte its place in the notice
// (two bytes, 10 bits used) and what it is now. Most changes are single
// bytes (a digit of a number in text, the low byte of a counter): finding
// and writing one is a handful of instructions, with no pass over the bytes
// of its word. Each is written with one store of 4 bytes, the next one over
// its last byte.
constexpr std::size_t kHeadBytes = 3;
constexpr std::size_t kEntryBytes = 3;
static_assert(sizeof(Notice) <= 1024, "a byte's place is kept in 10 bits");
static_assert(sizeof(Notice) <= 65535, "the count of changed bytes is kept in two bytes");
// Every byte changed, and the last store's fourth byte.
constexpr std::size_t kMaxPackedBytes = kHeadBytes + sizeof(Notice) * kEntryBytes + 1;
static_assert(kMaxPackedBytes <= PrivateFlow::kBlockBytes);

// What a notice is packed against: the last one with a body of its kind,
// and for an order the last one in its state, whose texts and flags it
// shares (an order's notices come in the same states one order after
// another: submitted, queued, traded or cancelled).
constexpr std::size_t kKinds = std::variant_size_v<NoticeBody>;
constexpr char kOrderStates[] = {
    THOST_FTDC_OST_AllTraded,       THOST_FTDC_OST_PartTradedQueueing, THOST_FTDC_OST_PartTradedNotQueueing,
    THOST_FTDC_OST_NoTradeQueueing, THOST_FTDC_OST_NoTradeNotQueueing, THOST_FTDC_OST_Canceled,
    THOST_FTDC_OST_Unknown,         THOST_FTDC_OST_NotTouched,         THOST_FTDC_OST_Touched};
constexpr std::size_t kContexts = kKinds + sizeof kOrderStates;
static_assert(kContexts <= 256, "the context is kept in a byte");

// The index of the order record among the bodies.
template <class... Records>
constexpr std::size_t orderKindOf(const std::variant<Records...>*) {
    constexpr bool isOrder[] = {std::is_same_v<Records, CThostFtdcOrderField>...};
    std::size_t i = 0;
    while (i < sizeof...(Records) && !isOrder[i]) ++i;
    return i;
}
constexpr std::size_t kOrderKind = orderKindOf(static_cast<const NoticeBody*>(nullptr));
static_assert(kOrderKind < kKinds, "orders are among the bodies");

// The context of an order by its state, a byte for each state's letter;
// a state of none of those letters is packed with the other orders.
constexpr auto kOrderContexts = [] {
    std::array<uint8_t, 256> contexts{};
    contexts.fill(uint8_t(kOrderKind));
    for (std::size_t i = 0; i < sizeof kOrderStates; ++i)
        contexts[static_cast<unsigned char>(kOrderStates[i])] = uint8_t(kKinds + i);
    return contexts;
}();

std::size_t contextOf(const Notice& notice) {
    if (const auto* order = std::get_if<CThostFtdcOrderField>(&notice.body))
        return kOrderContexts[static_cast<unsigned char>(order->OrderStatus)];
    return notice.body.index();
}

// The largest record a body holds: the room every body's storage has.
template <class... Records>
constexpr std::size_t largestOf(const std::variant<Records...>*) {
    return std::max({sizeof(Records)...});
}
constexpr std::size_t kBodyRoom = largestOf(static_cast<const NoticeBody*>(nullptr));

// The words of the notice that hold no byte of it: those wholly in its
// body's room past the record it holds, whose bytes are left as they were
// (stale bytes of another notice), neither kept nor given back.
struct DeadWords {
    std::size_t from = 0, to = 0;
};

DeadWords deadWordsOf(const Notice& notice) {
    return std::visit(
        [&](const auto& record) {
            std::size_t at =
                std::size_t(reinterpret_cast<const char*>(&record) - reinterpret_cast<const char*>(&notice));
            return DeadWords{(at + sizeof record + 7) / 8, (at + kBodyRoom) / 8};
        },
        notice.body);
}

// For each context, the bytes of a notice that are compared: all but its
// body's dead words and its number.
struct LiveBytes {
    uint64_t groups[kContexts][kGroups];
};

template <std::size_t... Kind>
LiveBytes liveBytesOf(std::index_sequence<Kind...>) {
    LiveBytes live = {};
    DeadWords dead[kKinds];
    Notice notice;
    ((notice.body.emplace<Kind>(), dead[Kind] = deadWordsOf(notice)), ...);
    for (std::size_t context = 0; context < kContexts; ++context) {
        const DeadWords& words = dead[context < kKinds ? context : kOrderKind];
        for (std::size_t i = 0; i < kWords; ++i)
            if (i < words.from || i >= words.to) live.groups[context][i / 8] |= uint64_t(0xff) << (8 * (i % 8));
        // A notice's number changes with every one and is known from its
        // place in the flow: it is given back without being kept.
        for (std::size_t at = offsetof(Notice, flowSequence); at < offsetof(Notice, flowSequence) + sizeof(int); ++at)
            live.groups[context][at / 64] &= ~(uint64_t(1) << (at % 64));
    }
    return live;
}

[[gnu::always_inline]] inline const LiveBytes& liveBytes() {
    static const LiveBytes live = liveBytesOf(std::make_index_sequence<kKinds>());
    return live;
}

// A bit for each byte of `word` that is not zero (bit j: byte j).
unsigned nonZeroBytes(uint64_t word) {
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL, kHigh = 0x8080808080808080ULL;
    uint64_t high = (((word & kLow7) + kLow7) | word) & kHigh;  // each byte's top bit: not zero
    return unsigned((high * 0x0002040810204081ULL) >> 56);      // the eight top bits gathered into a byte
}

template <class Bits>
[[gnu::always_inline]] inline void putBits(unsigned char* at, Bits bits) {
    std::memcpy(at, &bits, sizeof bits);
}

// The bytes of the notice from `At` to the end of the group that starts at
// `From` (64 bytes, or what the notice has left) that are the same as in
// `last`, a bit each from bit `At - From` up. The steps unroll at compile
// time, so that each one's bits go to a fixed place: 32 bytes at a step
// where the processor has AVX2, 16 where those end and everywhere else, 8
// in the notice's last word where the steps leave it.
template <std::size_t From, std::size_t At>
[[gnu::always_inline]] inline uint64_t sameBytesNarrow(const unsigned char* bytes, const uint64_t* last) {
    constexpr std::size_t kEnd = std::min(From + 64, sizeof(Notice));
    if constexpr (At >= kEnd) {
        return 0;
    } else if constexpr (At + 16 <= kEnd) {
        return uint64_t(sameBytes16(bytes + At, last + At / 8)) << (At - From) |
               sameBytesNarrow<From, At + 16>(bytes, last);
    } else {
        uint64_t word;
        std::memcpy(&word, bytes + At, 8);
        return uint64_t(uint8_t(~nonZeroBytes(word ^ last[At / 8]))) << (At - From) |
               sameBytesNarrow<From, At + 8>(bytes, last);
    }
}

template <std::size_t From, std::size_t At>
[[gnu::target("avx2"), gnu::always_inline]] inline uint64_t sameBytesWide(const unsigned char* bytes,
                                                                          const uint64_t* last) {
    if constexpr (At + 32 <= std::min(From + 64, sizeof(Notice)))
        return uint64_t(sameBytes32(bytes + At, last + At / 8)) << (At - From) |
               sameBytesWide<From, At + 32>(bytes, last);
    else
        return sameBytesNarrow<From, At>(bytes, last);
}

// Writes each changed byte of the group (the notice's bytes from 64 *
// `Group`) at `next`; returns where the next one goes.
template <std::size_t Group>
[[gnu::always_inline]] inline uint8_t* putGroup(const unsigned char* bytes, unsigned char* last, uint64_t changed,
                                                uint8_t* next) {
    for (; changed != 0; changed &= changed - 1) {
        const std::size_t at = Group * 64 + unsigned(std::countr_zero(changed));
        const unsigned char now = bytes[at];
        last[at] = now;
        putBits(next, uint32_t(at | unsigned(now) << 16));
        next += kEntryBytes;
    }
    return next;
}

// Each group is compared and its changed bytes written before the next
// one's: its bits stay in a register.
template <std::size_t... Group>
[[gnu::always_inline]] inline uint8_t* putGroupsNarrow(const unsigned char* bytes, uint64_t* last, const uint64_t* live,
                                                       uint8_t* next, std::index_sequence<Group...>) {
    auto* lastBytes = reinterpret_cast<unsigned char*>(last);
    ((next =
          putGroup<Group>(bytes, lastBytes, ~sameBytesNarrow<Group * 64, Group * 64>(bytes, last) & live[Group], next)),
     ...);
    return next;
}

template <std::size_t... Group>
[[gnu::target("avx2,bmi,bmi2"), gnu::always_inline]] inline uint8_t* putGroupsWide(const unsigned char* bytes,
                                                                                   uint64_t* last, const uint64_t* live,
                                                                                   uint8_t* next,
                                                                                   std::index_sequence<Group...>) {
    auto* lastBytes = reinterpret_cast<unsigned char*>(last);
    ((next =
          putGroup<Group>(bytes, lastBytes, ~sameBytesWide<Group * 64, Group * 64>(bytes, last) & live[Group], next)),
     ...);
    return next;
}

// Writes the head of the packed notice that ends at `end`; returns its
// bytes.
[[gnu::always_inline]] inline std::size_t putHead(std::size_t context, uint8_t* out, const uint8_t* end) {
    const auto count = uint16_t((std::size_t(end - out) - kHeadBytes) / kEntryBytes);
    out[0] = uint8_t(context);
    std::memcpy(out + 1, &count, sizeof count);
    return std::size_t(end - out);
}

// Packs the notice's bytes against `last` (its context's) at `out`; returns
// the bytes written. Both ways of comparing find the same bytes.
std::size_t packNarrow(const unsigned char* bytes, std::size_t context, uint64_t* last, uint8_t* out) {
    const uint8_t* end = putGroupsNarrow(bytes, last, liveBytes().groups[context], out + kHeadBytes,
                                         std::make_index_sequence<kGroups>());
    return putHead(context, out, end);
}

// AVX2 for the compare; BMI1 and BMI2 (every processor with AVX2 has them)
// for the bits of the changed bytes.
[[gnu::target("avx2,bmi,bmi2")]] std::size_t packWide(const unsigned char* bytes, std::size_t context, uint64_t* last,
                                                      uint8_t* out) {
    const uint8_t* end =
        putGroupsWide(bytes, last, liveBytes().groups[context], out + kHeadBytes, std::make_index_sequence<kGroups>());
    return putHead(context, out, end);
}

using PackFunction = std::size_t (*)(const unsigned char*, std::size_t, uint64_t*, uint8_t*);

PackFunction packFunction() {
    static const PackFunction chosen = wideCompareRuns() ? packWide : packNarrow;
    return chosen;
}

}  // namespace

void PrivateFlow::startBlock(Packing& packing) { packing.last.assign(kContexts, NoticeWords{}); }

std::size_t PrivateFlow::pack(const Notice& notice, Packing& packing, uint8_t* out) {
    const std::size_t context = contextOf(notice);
    return packFunction()(reinterpret_cast<const unsigned char*>(&notice), context, packing.last[context].words, out);
}

std::size_t PrivateFlow::unpack(const uint8_t* in, Packing& packing, Notice& notice) {
    auto* last = reinterpret_cast<unsigned char*>(packing.last[in[0]].words);
    uint16_t count;
    std::memcpy(&count, in + 1, sizeof count);
    const uint8_t* next = in + kHeadBytes;
    for (const uint8_t* end = next + std::size_t(count) * kEntryBytes; next != end; next += kEntryBytes) {
        uint16_t at;
        std::memcpy(&at, next, sizeof at);
        last[at] = next[2];
    }
    std::memcpy(static_cast<void*>(&notice), last, sizeof notice);
    return std::size_t(next - in);
}

void PrivateFlow::append(Notice& notice) {
    notice.flowSequence = count_ + 1;
    if (blocks_.empty() || kBlockBytes - blocks_.back().used < kMaxPackedBytes) {
        Block block;
        // Not zeroed: its pages are touched only as notices fill them.
        block.bytes = std::make_unique_for_overwrite<uint8_t[]>(kBlockBytes);
        block.firstSequence = notice.flowSequence;
        blocks_.push_back(std::move(block));
        startBlock(packing_);
    }
    Block& block = blocks_.back();
    block.used += pack(notice, packing_, block.bytes.get() + block.used);
    ++count_;
}

void PrivateFlow::replay(int from, const std::function<void(const Notice&)>& take) const {
    from = std::max(from, 1);
    if (from > count_) return;
    // The last block that starts at or before `from`: its notices are read
    // from its start, each against the one before it.
    auto first = std::upper_bound(blocks_.begin(), blocks_.end(), from,
                                  [](int sequence, const Block& b) { return sequence < b.firstSequence; });
    Packing packing;
    Notice notice;
    for (auto block = std::prev(first); block != blocks_.end(); ++block) {
        startBlock(packing);
        int sequence = block->firstSequence;
        for (std::size_t at = 0; at < block->used; ++sequence) {
            at += unpack(block->bytes.get() + at, packing, notice);
            notice.flowSequence = sequence;
            if (sequence >= from) take(notice);
        }
    }
}

}  // namespace simfront
