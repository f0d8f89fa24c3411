/*
 * Gathers a peer's bytes in one buffer and cuts length-prefixed frames off its front: append adds
 * bytes, and next gives one frame a call until it needs more.
 */
#include "wire/frame_reader.h"

namespace wire {

void FrameReader::append(const uint8_t* bytes, size_t size) {
    if (broken_) return;
    // Drop what was handed out before growing, so the buffer holds only
    // bytes still to be read.
    if (start_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + ptrdiff_t(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

FrameReader::Result FrameReader::next(Frame& frame) {
    if (broken_) return Result::Malformed;
    size_t available = buffer_.size() - start_;
    if (available < kLengthBytes + 1) return Result::NeedMore;
    const uint8_t* p = buffer_.data() + start_;
    uint32_t length = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    // Judged from the header alone, so a bad frame is refused before its payload arrives.
    if (length == 0 || length > kMaxFrameLength || !isKnownFrameKind(p[kLengthBytes])) {
        broken_ = true;
        buffer_.clear();
        start_ = 0;
        return Result::Malformed;
    }
    // The length, sent low byte first, counts the kind byte: 5 means one kind byte and 4 of
    // payload.
    if (available < kLengthBytes + length) return Result::NeedMore;
    frame.kind = FrameKind(p[kLengthBytes]);
    frame.payload.assign(p + kLengthBytes + 1, p + kLengthBytes + length);
    start_ += kLengthBytes + length;
    return Result::Frame;
}

}  // namespace wire
