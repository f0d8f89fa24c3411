#include "simfront/private_flow.h"

#include "simfront/same_bytes.h"

#include <algorithm>
#include <array>
#include <bit>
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
// The 16-byte steps that lie wholly inside a notice; a word after them is
// compared on its own.
constexpr std::size_t kSteps = sizeof(Notice) / 16;

// A packed notice: what it was packed against and how many of its words
// changed, then for each changed word a head of two bytes (where its first
// changed byte lies in the notice, 10 bits; how many bytes its last changed
// one lies past it, 3 bits) and the bytes from its first changed one to its
// last, xored with what they were. A word is written as one store of 8
// bytes, and the next head goes where its changed bytes end.
constexpr std::size_t kHeadBytes = 2;
constexpr std::size_t kEntryHeadBytes = 2;
static_assert(sizeof(Notice) <= 1024, "a byte's place is kept in 10 bits");
static_assert(kWords < 256, "the count of changed words is kept in a byte");
// The store of a word's 8 bytes may reach past its changed ones: the room
// held for a notice counts all 8 for every word.
constexpr std::size_t kMaxPackedBytes = kHeadBytes + kWords * (kEntryHeadBytes + 8);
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
    std::size_t i = 0;
    ((std::is_same_v<Records, CThostFtdcOrderField> ? false : (++i, true)) && ...);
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
// body's dead words.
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
    }
    return live;
}

const LiveBytes& liveBytes() {
    static const LiveBytes live = liveBytesOf(std::make_index_sequence<kKinds>());
    return live;
}

// A bit for each byte of `word` that is not zero (bit j: byte j).
unsigned nonZeroBytes(uint64_t word) {
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL, kHigh = 0x8080808080808080ULL;
    uint64_t high = (((word & kLow7) + kLow7) | word) & kHigh;  // each byte's top bit: not zero
    return unsigned((high * 0x0002040810204081ULL) >> 56);      // the eight top bits gathered into a byte
}

// The bytes in which the notice is the same as `last`, a bit each; the
// steps are unrolled, so that each one's bits go to a fixed place.
// Each step's 16 bits are stored in their place (x86-64 keeps the low
// bytes of a word first), and the words read once all are stored.
template <std::size_t... Step>
void sameBytesOf(const unsigned char* bytes, const uint64_t* last, uint64_t (&groups)[kGroups],
                 std::index_sequence<Step...>) {
    auto* places = reinterpret_cast<unsigned char*>(groups);
    const auto put = [places](std::size_t step, uint16_t bits) { std::memcpy(places + 2 * step, &bits, 2); };
    (put(Step, sameBytes16(bytes + 16 * Step, last + 2 * Step)), ...);
    if constexpr (2 * kSteps < kWords) {
        uint64_t word;
        std::memcpy(&word, bytes + 16 * kSteps, 8);
        places[2 * kSteps] = uint8_t(~nonZeroBytes(word ^ last[2 * kSteps]));
    }
}

}  // namespace

void PrivateFlow::startBlock(Packing& packing) { packing.last.assign(kContexts, NoticeWords{}); }

std::size_t PrivateFlow::pack(const Notice& notice, Packing& packing, uint8_t* out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&notice);
    const std::size_t context = contextOf(notice);
    uint64_t* last = packing.last[context].words;
    uint64_t same[kGroups] = {};
    sameBytesOf(bytes, last, same, std::make_index_sequence<kSteps>());
    const uint64_t* live = liveBytes().groups[context];
    uint8_t* next = out + kHeadBytes;
    unsigned count = 0;
    const auto putGroup = [&](std::size_t group) {
        for (uint64_t changed = ~same[group] & live[group]; changed != 0; ++count) {
            const unsigned first = unsigned(std::countr_zero(changed));
            const uint64_t word = changed & (uint64_t(0xff) << (first & ~7u));  // this word's changed bytes
            changed ^= word;
            const unsigned span = unsigned(63 - __builtin_clzll(word)) - first;  // `word` is not 0
            const std::size_t at = group * 64 + first;  // the first changed byte's place in the notice
            const std::size_t i = at / 8;
            uint64_t now;
            std::memcpy(&now, bytes + i * 8, 8);
            const uint64_t kept = (now ^ last[i]) >> (8 * (first % 8));
            last[i] = now;
            const auto head = uint16_t(at | span << 10);
            std::memcpy(next, &head, sizeof head);
            std::memcpy(next + kEntryHeadBytes, &kept, sizeof kept);
            next += kEntryHeadBytes + 1 + span;
        }
    };
    // Unrolled, so that each group's place in the notice is a constant.
    [&]<std::size_t... Group>(std::index_sequence<Group...>) { (putGroup(Group), ...); }
    (std::make_index_sequence<kGroups>());
    out[0] = uint8_t(context);
    out[1] = uint8_t(count);
    return std::size_t(next - out);
}

std::size_t PrivateFlow::unpack(const uint8_t* in, Packing& packing, Notice& notice) {
    uint64_t* last = packing.last[in[0]].words;
    const uint8_t* next = in + kHeadBytes;
    for (unsigned count = in[1]; count != 0; --count) {
        uint16_t head;
        std::memcpy(&head, next, sizeof head);
        const unsigned at = head & 1023u, length = (head >> 10) + 1u;
        // All 8 were written when the word was packed; those past its
        // changed bytes may since hold the next word's.
        uint64_t kept;
        std::memcpy(&kept, next + kEntryHeadBytes, sizeof kept);
        last[at / 8] ^= (kept & (~uint64_t(0) >> (64 - 8 * length))) << (8 * (at % 8));
        next += kEntryHeadBytes + length;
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
            if (sequence >= from) take(notice);
        }
    }
}

}  // namespace simfront
