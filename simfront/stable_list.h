// A list that only grows and whose elements never move: kept in blocks of a
// fixed count, each element made in its place when it is appended. Appending
// never copies what is kept (a day's orders), takes one allocation per
// block, and a block's memory is touched only as elements fill it.
#ifndef NUVTRADE_SIMFRONT_STABLE_LIST_H
#define NUVTRADE_SIMFRONT_STABLE_LIST_H

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace simfront {

template <class T, std::size_t BlockCount = 1024>
class StableList {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks come from plain operator new");

public:
    StableList() = default;
    StableList(const StableList&) = delete;
    StableList& operator=(const StableList&) = delete;
    ~StableList() {
        for (std::size_t i = 0; i < size_; ++i) (*this)[i].~T();
    }

    // A new element made with T's default constructor; it stays where it is.
    T& emplace_back() {
        if (size_ == blocks_.size() * BlockCount)  // the last block is full (or there is none)
            blocks_.emplace_back(static_cast<T*>(::operator new(BlockCount * sizeof(T))));
        T* element = new (blocks_.back().get() + size_ % BlockCount) T();
        ++size_;
        return *element;
    }
    T& operator[](std::size_t i) { return blocks_[i / BlockCount].get()[i % BlockCount]; }
    const T& operator[](std::size_t i) const { return blocks_[i / BlockCount].get()[i % BlockCount]; }
    std::size_t size() const { return size_; }

private:
    struct Release {
        void operator()(T* block) const { ::operator delete(block); }
    };
    std::vector<std::unique_ptr<T, Release>> blocks_;  // raw room; elements made in place
    std::size_t size_ = 0;
};

}  // namespace simfront

#endif
