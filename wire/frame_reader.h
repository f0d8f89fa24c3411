// Cuts the bytes a peer sends into frames. The reader never believes a length
// beyond kMaxFrameLength and never reserves memory for what a peer claims: it
// holds only bytes appended and not yet handed out, so a caller that drains
// every frame after each append of a bounded read stays bounded.
#ifndef NUVTRADE_WIRE_FRAME_READER_H
#define NUVTRADE_WIRE_FRAME_READER_H

#include "wire/wire_format.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wire {

class FrameReader {
public:
    enum class Result { Frame, NeedMore, Malformed };

    // Adds bytes received from the peer.
    void append(const uint8_t* bytes, size_t size);
    // The next whole frame into `frame`, or NeedMore. Malformed when the
    // declared length is 0 or over the maximum, or the kind is unknown; the
    // reader stays Malformed from then on (the link must be dropped).
    Result next(Frame& frame);

private:
    std::vector<uint8_t> buffer_;
    size_t start_ = 0;  // first byte not yet handed out
    bool broken_ = false;
};

}  // namespace wire

#endif
