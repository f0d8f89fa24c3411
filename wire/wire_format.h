// The networked front's wire: the boundary's requests and notices carried as
// length-prefixed frames between a trader API client and nuvfront.
//
// Every frame:
//
//   0        4        5
//   +--------+--------+---------------------------+
//   | length | kind   | payload (length - 1 bytes) |
//   +--------+--------+---------------------------+
//
// `length` is a little-endian uint32 counting the kind byte and the payload,
// from 1 to kMaxFrameLength; a peer that declares more, or 0, or an unknown
// kind is refused. Numbers in the payloads below are little-endian 32-bit.
// Records travel as their fixed-size bytes in the host's layout, so both ends
// must be little-endian machines built with these record headers (x86-64 and
// aarch64 Linux both qualify; the build refuses a big-endian target).
//
// Hello (1):     "NUVF" | u32 version | i32 queryRate | i32 orderRate |
//                i32 reconnectMs | i32 heartbeatMs                    (24 bytes)
//                The client sends it first with zero numbers; the front
//                answers with its own. Anything else first ends the link.
// Heartbeat (2): no payload.
// Request (3):   i32 RequestKind | i32 requestId | i32 flow mode |
//                i32 flow lastSequence | 9 bytes flow tradingDay |
//                i32 ended sessions (0 to 4) | 4 x (i32 frontId, i32 sessionId) |
//                the record the kind takes
// Notice (4):    i32 NoticeKind | i32 requestId | u8 isLast | u8 hasRspInfo |
//                i32 flowSequence | 88 bytes rspInfo | u8 body index |
//                the body's record (nothing for index 0, a null record)
#ifndef NUVTRADE_WIRE_WIRE_FORMAT_H
#define NUVTRADE_WIRE_WIRE_FORMAT_H

#include "wire/messages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wire {

constexpr uint32_t kVersion = 2;
constexpr size_t kLengthBytes = 4;
// The largest frame either side accepts; every message fits well within it.
constexpr uint32_t kMaxFrameLength = 4096;

enum class FrameKind : uint8_t { Hello = 1, Heartbeat = 2, Request = 3, Notice = 4 };

bool isKnownFrameKind(uint8_t kind);

struct Frame {
    FrameKind kind = FrameKind::Heartbeat;
    std::vector<uint8_t> payload;
};

struct Hello {
    uint32_t version = kVersion;
    int32_t queryRate = 0;
    int32_t orderRate = 0;
    int32_t reconnectMs = 0;
    int32_t heartbeatMs = 0;
};

// Whole frames, length prefix included, ready to write.
std::vector<uint8_t> encodeHello(const Hello& hello);
std::vector<uint8_t> encodeHeartbeat();
std::vector<uint8_t> encodeRequest(const Request& request);
std::vector<uint8_t> encodeNotice(const Notice& notice);
// The same frames appended to `out`, after the frames it holds.
void appendRequest(std::vector<uint8_t>& out, const Request& request);
void appendNotice(std::vector<uint8_t>& out, const Notice& notice);

// Payload decoders: false, leaving `out` unspecified, when the payload is not
// exactly a well-formed message (wrong magic, unknown kind, a record of the
// wrong size or type for its kind).
bool decodeHello(const Frame& frame, Hello& out);
bool decodeRequest(const Frame& frame, Request& out);
bool decodeNotice(const Frame& frame, Notice& out);

}  // namespace wire

#endif
