// The wire's decoders on bytes as a peer could send them: the frame reader
// fed in pieces of varying size, then every frame through the hello, request
// and notice decoders. A message that decodes must encode to a frame that
// decodes to the same bytes again, and the reader must never hand out a
// frame over the maximum or hold more than it was given.
#include "wire/frame_reader.h"
#include "wire/wire_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

std::vector<uint8_t> frameBytes(const wire::Frame& frame) {
    uint32_t length = uint32_t(frame.payload.size() + 1);
    std::vector<uint8_t> bytes = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24),
                                  uint8_t(frame.kind)};
    bytes.insert(bytes.end(), frame.payload.begin(), frame.payload.end());
    return bytes;
}

wire::Frame frameOf(const std::vector<uint8_t>& bytes) {
    wire::FrameReader reader;
    reader.append(bytes.data(), bytes.size());
    wire::Frame frame;
    require(reader.next(frame) == wire::FrameReader::Result::Frame);
    return frame;
}

// Encoding what was decoded is stable: a second round gives the same bytes.
template <class Message, class Decode, class Encode>
void roundTrip(const wire::Frame& frame, Decode decode, Encode encode) {
    Message first{};
    if (!decode(frame, first)) return;
    std::vector<uint8_t> once = encode(first);
    Message second{};
    require(decode(frameOf(once), second));
    require(encode(second) == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks how the rest arrives: pieces of 1 to 256 bytes.
    size_t piece = size_t(data[0]) + 1;
    wire::FrameReader reader;
    wire::Frame frame;
    size_t given = 0, handedOut = 0;
    for (size_t at = 1; at < size; at += piece) {
        size_t n = std::min(piece, size - at);
        reader.append(data + at, n);
        given += n;
        for (;;) {
            auto result = reader.next(frame);
            if (result != wire::FrameReader::Result::Frame) break;
            require(frame.payload.size() + 1 <= wire::kMaxFrameLength);
            handedOut += wire::kLengthBytes + 1 + frame.payload.size();
            require(handedOut <= given);
            roundTrip<wire::Hello>(frame, wire::decodeHello, wire::encodeHello);
            roundTrip<wire::Request>(frame, wire::decodeRequest, wire::encodeRequest);
            roundTrip<wire::Notice>(frame, wire::decodeNotice, wire::encodeNotice);
            require(frameOf(frameBytes(frame)).payload == frame.payload);
        }
    }
    return 0;
}
