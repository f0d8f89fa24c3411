#include "simfront/private_flow.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace simfront {

static_assert(std::is_trivially_copyable_v<Notice>, "a notice is kept as its bytes");

namespace {

constexpr std::size_t kWords = PrivateFlow::kNoticeWords;
constexpr std::size_t kFullWords = sizeof(Notice) / 8;
constexpr std::size_t kMaskBytes = (kWords + 7) / 8;
constexpr std::size_t kSummaryBytes = (kMaskBytes + 7) / 8;
// A packed notice: what it was packed against, the bitmap of changed words
// (as a bitmap of its bytes that are not zero, then those bytes), and for
// each changed word the bitmap of its changed bytes and those bytes.
constexpr std::size_t kHeadBytes = 1 + kSummaryBytes + kMaskBytes;
constexpr std::size_t kMaxPackedBytes = kHeadBytes + kWords * 9;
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

std::size_t contextOf(const Notice& notice) {
    if (const auto* order = std::get_if<CThostFtdcOrderField>(&notice.body))
        for (std::size_t i = 0; i < sizeof kOrderStates; ++i)
            if (order->OrderStatus == kOrderStates[i]) return kKinds + i;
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

// A bit for each byte of `word` that is not zero (bit j: byte j).
unsigned nonZeroBytes(uint64_t word) {
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL, kHigh = 0x8080808080808080ULL;
    uint64_t high = (((word & kLow7) + kLow7) | word) & kHigh;  // each byte's top bit: not zero
    return unsigned((high * 0x0002040810204081ULL) >> 56);      // the eight top bits gathered into a byte
}

// Writes the changed word `changed`, the `i`th, at `next`.
inline uint8_t* putChanged(uint64_t changed, std::size_t i, uint8_t* mask, uint8_t* next) {
    mask[i / 8] |= uint8_t(1u << (i % 8));
    unsigned present = nonZeroBytes(changed);
    *next++ = uint8_t(present);
    for (; present != 0; present &= present - 1) *next++ = uint8_t(changed >> (8 * std::countr_zero(present)));
    return next;
}

}  // namespace

void PrivateFlow::startBlock(Packing& packing) { packing.last.assign(kContexts, NoticeWords{}); }

std::size_t PrivateFlow::pack(const Notice& notice, Packing& packing, uint8_t* out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&notice);
    const std::size_t context = contextOf(notice);
    uint64_t* last = packing.last[context].words;
    const DeadWords dead = deadWordsOf(notice);
    out[0] = uint8_t(context);
    // The changed words go after the longest head; the head, once known,
    // is written before them and they are moved up to it.
    uint8_t mask[kMaskBytes] = {};
    uint8_t* const words = out + kHeadBytes;
    uint8_t* next = words;
    // The live words before and after the dead ones: most are as they were,
    // and cost a load, a compare and a branch.
    const std::size_t ranges[2][2] = {{0, dead.from}, {dead.to, kWords}};
    for (const auto& range : ranges) {
        std::size_t i = range[0], end = std::min(range[1], kFullWords);
        for (; i < end; ++i) {
            uint64_t word;
            std::memcpy(&word, bytes + i * 8, 8);
            uint64_t changed = word ^ last[i];
            if (changed != 0) [[unlikely]] {
                last[i] = word;
                next = putChanged(changed, i, mask, next);
            }
        }
        if (i < range[1]) {  // the notice's last, partial word
            uint64_t word = 0;
            std::memcpy(&word, bytes + i * 8, sizeof(Notice) - i * 8);
            if (uint64_t changed = word ^ last[i]; changed != 0) {
                last[i] = word;
                next = putChanged(changed, i, mask, next);
            }
        }
    }
    uint8_t* head = out + 1;
    uint8_t* summary = head;
    std::fill(summary, summary + kSummaryBytes, 0);
    head += kSummaryBytes;
    for (std::size_t j = 0; j < kMaskBytes; ++j)
        if (mask[j] != 0) {
            summary[j / 8] |= uint8_t(1u << (j % 8));
            *head++ = mask[j];
        }
    const std::size_t wordBytes = std::size_t(next - words);
    std::memmove(head, words, wordBytes);
    return std::size_t(head - out) + wordBytes;
}

std::size_t PrivateFlow::unpack(const uint8_t* in, Packing& packing, Notice& notice) {
    NoticeWords& last = packing.last[in[0]];
    const uint8_t* summary = in + 1;
    const uint8_t* next = summary + kSummaryBytes;
    uint8_t mask[kMaskBytes] = {};
    for (std::size_t j = 0; j < kMaskBytes; ++j)
        if (summary[j / 8] >> (j % 8) & 1) mask[j] = *next++;
    for (std::size_t i = 0; i < kWords; ++i) {
        if (!(mask[i / 8] >> (i % 8) & 1)) continue;
        uint64_t changed = 0;
        for (unsigned present = *next++; present != 0; present &= present - 1)
            changed |= uint64_t(*next++) << (8 * std::countr_zero(present));
        last.words[i] ^= changed;
    }
    std::memcpy(static_cast<void*>(&notice), last.words, sizeof notice);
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
