// Heap use seen by the benchmark program: operator new and delete are
// replaced in this program to count calls and bytes (by the allocator's own
// block size). Counting is relaxed-atomic, so it is cheap but exact only on
// the thread that reads it while no other thread allocates.
#ifndef NUVTRADE_BENCH_ALLOC_COUNTER_H
#define NUVTRADE_BENCH_ALLOC_COUNTER_H

#include <cstdint>

namespace alloccount {

struct Snapshot {
    uint64_t allocations = 0;  // calls of operator new (any form)
    int64_t liveBytes = 0;     // bytes allocated minus bytes freed
};

Snapshot now();

}  // namespace alloccount

#endif
