/*
 * Stores each notice as the XOR of its words with those of the last notice of the same body kind,
 * and rebuilds notices on replay by applying the same XORs in the same order. Writer and reader
 * both begin a block with all-zero predecessors and update them after each notice, so a block
 * decodes without the blocks before it. The packing state kept between appends matches the end of
 * the last block; replay works on its own state and leaves the flow unchanged.
 */
#include "simfront/private_flow.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace simfront {

static_assert(std::is_trivially_copyable_v<Notice>, "a notice is kept as its bytes");

namespace {

// Rounds up, so 64 notice words need one bitmap word and 65 need two.
constexpr std::size_t kMaskWords = (PrivateFlow::kNoticeWords + 63) / 64;
// A packed notice: a header word (the body's kind), the bitmap, the words.
constexpr std::size_t kMaxPackedWords = 1 + kMaskWords + PrivateFlow::kNoticeWords;
// append checks for room only once, before packing, so even an empty block has to hold the largest
// packed notice.
static_assert(kMaxPackedWords <= PrivateFlow::kBlockWords);

void toWords(const Notice& notice, PrivateFlow::NoticeWords& plain) {
    plain = {};  // the last word's tail stays zero
    std::memcpy(plain.words, &notice, sizeof notice);
}

}  // namespace

void PrivateFlow::startBlock(Packing& packing) { packing.last.assign(std::variant_size_v<NoticeBody>, NoticeWords{}); }

std::size_t PrivateFlow::pack(const Notice& notice, Packing& packing, uint64_t* out) {
    NoticeWords plain;
    toWords(notice, plain);
    NoticeWords& last = packing.last[notice.body.index()];
    out[0] = notice.body.index();
    uint64_t* mask = out + 1;
    uint64_t* next = mask + kMaskWords;
    std::fill(mask, mask + kMaskWords, 0);
    for (std::size_t i = 0; i < kNoticeWords; ++i) {
        // XOR undoes itself: 6 after 5 is stored as 3, and unpack gets 6 back from 5 ^ 3. An
        // unchanged word gives 0 and costs only its clear bitmap bit.
        uint64_t changed = plain.words[i] ^ last.words[i];
        if (changed == 0) continue;
        mask[i / 64] |= uint64_t(1) << (i % 64);
        *next++ = changed;
    }
    last = plain;
    return std::size_t(next - out);
}

std::size_t PrivateFlow::unpack(const uint64_t* in, Packing& packing, Notice& notice) {
    NoticeWords& last = packing.last[std::size_t(in[0])];
    const uint64_t* mask = in + 1;
    const uint64_t* next = mask + kMaskWords;
    for (std::size_t i = 0; i < kNoticeWords; ++i)
        if (mask[i / 64] >> (i % 64) & 1) last.words[i] ^= *next++;
    std::memcpy(static_cast<void*>(&notice), last.words, sizeof notice);
    return std::size_t(next - in);
}

void PrivateFlow::append(Notice& notice) {
    notice.flowSequence = count_ + 1;
    if (blocks_.empty() || kBlockWords - blocks_.back().used < kMaxPackedWords) {
        Block block;
        // Not zeroed: its pages are touched only as notices fill them.
        block.words = std::make_unique_for_overwrite<uint64_t[]>(kBlockWords);
        block.firstSequence = notice.flowSequence;
        blocks_.push_back(std::move(block));
        startBlock(packing_);
    }
    Block& block = blocks_.back();
    block.used += pack(notice, packing_, block.words.get() + block.used);
    ++count_;
}

void PrivateFlow::replay(int from, const std::function<void(const Notice&)>& take) const {
    from = std::max(from, 1);
    // This also covers an empty flow, where count_ is 0. Past it a first block numbered from 1
    // exists, so upper_bound can't return begin() and std::prev below is valid.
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
            at += unpack(block->words.get() + at, packing, notice);
            // Earlier notices of the block still had to be unpacked, since later ones are
            // differences from them.
            if (sequence >= from) take(notice);
        }
    }
}

}  // namespace simfront
