// Which bytes of 16 are the same in two pieces of memory, a bit per byte (bit
// j: byte j), in three instructions: the one place the private flow speaks
// the processor's own vector language. Every build is x86-64 (Linux and
// MinGW-w64), whose baseline SSE2 compares 16 bytes at a step and gathers
// each byte's result into a bit; GCC and Clang both know the builtin, and
// the vector types are their own extension, so no intrinsics header is
// needed. Another processor would give this function its own body.
#ifndef NUVTRADE_SIMFRONT_SAME_BYTES_H
#define NUVTRADE_SIMFRONT_SAME_BYTES_H

#include <cstdint>
#include <cstring>

namespace simfront {

// `now` may be anywhere; `was` is 16-byte aligned, so that the compare reads
// it straight from memory.
inline uint16_t sameBytes16(const unsigned char* now, const uint64_t* was) {
    using Bytes = char __attribute__((vector_size(16)));
    Bytes a, b;
    std::memcpy(&a, now, sizeof a);
    std::memcpy(&b, __builtin_assume_aligned(was, 16), sizeof b);
    return uint16_t(__builtin_ia32_pmovmskb128(Bytes(a == b)));
}

// The same for 32 bytes, `was` 32-byte aligned, in one step of AVX2: only
// where wideCompareRuns() says the processor has it.
[[gnu::target("avx2")]] inline uint32_t sameBytes32(const unsigned char* now, const uint64_t* was) {
    using Bytes = char __attribute__((vector_size(32)));
    Bytes a, b;
    std::memcpy(&a, now, sizeof a);
    std::memcpy(&b, __builtin_assume_aligned(was, 32), sizeof b);
    return uint32_t(__builtin_ia32_pmovmskb256(Bytes(a == b)));
}

}  // namespace simfront

#endif
