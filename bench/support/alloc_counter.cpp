// Replaces the global operator new and delete of the benchmark program.
#include "support/alloc_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counts allocations made through new, and the bytes still held, by sending the replaced operators
// through allocate, allocateAligned and release. The counters are shared by all threads and use
// relaxed atomics: no update is lost, but they order no other memory. Being constant-initialized,
// they are ready for allocations made before main. Memory taken with malloc directly is not
// counted.
std::atomic<uint64_t> allocations{0};
std::atomic<int64_t> liveBytes{0};

void* allocate(std::size_t size) {
    // new must not return null for size 0, while malloc(0) may, and that would look like a failure
    // here.
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    allocations.fetch_add(1, std::memory_order_relaxed);
    // Adds the block's usable size, not the size asked for, as release can read the same figure
    // back: a 10-byte request with 24 usable bytes adds 24 and later takes 24 off.
    liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    void* p = nullptr;
    std::size_t alignment = static_cast<std::size_t>(align);
    // posix_memalign wants a multiple of the pointer size, so an alignment of 4 becomes 8 on a
    // 64-bit system.
    if (alignment < sizeof(void*)) alignment = sizeof(void*);
    if (posix_memalign(&p, alignment, size != 0 ? size : 1) != 0) throw std::bad_alloc();
    allocations.fetch_add(1, std::memory_order_relaxed);
    liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void release(void* p) noexcept {
    if (p == nullptr) return;
    // The size has to be read before free, after which p is no longer valid.
    liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

namespace alloccount {

Snapshot now() { return {allocations.load(std::memory_order_relaxed), liveBytes.load(std::memory_order_relaxed)}; }

}  // namespace alloccount

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // allocate reports failure by throwing, which must not leave a noexcept function.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }

void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
// The size passed in is not needed, as release asks the allocator.
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
