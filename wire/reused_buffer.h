// Buffers emptied and filled again call after call (a batch of events, the
// bytes of a write) keep their room, so that an ordinary round allocates
// nothing; one grown past its kept size by a rare burst (a download, the
// replay of a long day) gives that room back instead of holding it for good.
#ifndef NUVTRADE_WIRE_REUSED_BUFFER_H
#define NUVTRADE_WIRE_REUSED_BUFFER_H

#include <cstddef>
#include <vector>

namespace wire {

// The kept size of a buffer of encoded frames.
inline constexpr std::size_t kKeptFrameBytes = 256u << 10;

// Empties the buffer; its room stays unless it holds more than `keptElements`.
template <class T>
void clearKeepingRoom(std::vector<T>& buffer, std::size_t keptElements) {
    buffer.clear();
    if (buffer.capacity() > keptElements) std::vector<T>().swap(buffer);
}

// Empties the buffer and frees its room. (`buffer = {}` would not: it
// assigns an empty list, which keeps the room.)
template <class T>
void freeRoom(std::vector<T>& buffer) {
    std::vector<T>().swap(buffer);
}

}  // namespace wire

#endif
