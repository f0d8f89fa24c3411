// The numbered notices of one investor's trading day: every order and trade
// notice, replayed to sessions that subscribe from an earlier point. A busy
// day makes millions, so each is kept packed against the last notice with a
// body of its kind (for an order, the last one in the same state): the
// place and value of each byte in which the two differ. One order's
// submitted, queued or traded notice differs from the last order's in the
// digits of its numbers and times: a notice keeps a twentieth of its size
// or less. Packing runs inside the engine's lock for every notice, so the
// notices are compared 16 or 32 bytes at a step and each changed byte is
// written with one store. The packed notices fill blocks of a fixed size
// that never move once made, so that a long day never copies what is kept;
// each block is read from its start.
#ifndef NUVTRADE_SIMFRONT_PRIVATE_FLOW_H
#define NUVTRADE_SIMFRONT_PRIVATE_FLOW_H

#include "simfront/wire_names.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace simfront {

class PrivateFlow {
public:
    // Bytes per block: 64 KiB.
    static constexpr std::size_t kBlockBytes = 65536;
    static constexpr std::size_t kNoticeWords = (sizeof(Notice) + 7) / 8;
    // A notice's bytes as whole words, the last one padded with zeros;
    // aligned for the vector compare that reads them.
    struct alignas(32) NoticeWords {
        uint64_t words[kNoticeWords] = {};
    };

    // Numbers the notice (from 1) and keeps a copy of it.
    void append(Notice& notice);
    // Calls `take` with each notice numbered `from` and later, in order.
    void replay(int from, const std::function<void(const Notice&)>& take) const;
    int lastSequence() const { return count_; }
    // Bytes the kept notices take, for the benchmarks.
    std::size_t bytesKept() const { return blocks_.size() * kBlockBytes; }

private:
    // The last notice of each kind of body (and of each order state), which
    // the next one is packed against; all zeros at the start of a block.
    struct Packing {
        std::vector<NoticeWords> last;
    };
    static void startBlock(Packing& packing);
    // Writes the packed notice at `out`; returns the bytes written.
    static std::size_t pack(const Notice& notice, Packing& packing, uint8_t* out);
    // Reads the packed notice at `in` into `notice`; returns the bytes read.
    static std::size_t unpack(const uint8_t* in, Packing& packing, Notice& notice);

    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        std::size_t used = 0;   // bytes taken
        int firstSequence = 0;  // of its first notice
    };
    std::vector<Block> blocks_;
    Packing packing_;  // where appending stands in the last block
    int count_ = 0;
};

}  // namespace simfront

#endif
