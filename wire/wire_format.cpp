/*
 * Turns hellos, heartbeats, requests and notices into length-prefixed frames, and payloads back
 * into records. Going out, a Writer opens a frame at the end of a byte buffer, takes the header
 * fields in a fixed order and then the body's record, and finish fills in the length. Coming in, a
 * decoder checks the frame's kind and size, reads the same fields in the same order through a
 * Reader, and readBody fills the variant from what is left. The order of the calls is the
 * protocol, so an encoder, its decoder and the header size constant must change together.
 */
#include "wire/wire_format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

namespace wire {
namespace {

static_assert(std::endian::native == std::endian::little,
              "records cross the wire in the host's layout, which must be little-endian");

constexpr uint8_t kMagic[4] = {'N', 'U', 'V', 'F'};
constexpr size_t kHelloPayload = 4 + 5 * 4;
// Four numbers, the 9-byte day, the count and four identities of 8 bytes: 16 + 9 + 4 + 32 = 61
// bytes.
constexpr size_t kRequestHeader =
    4 * 4 + sizeof(TThostFtdcDateType) + 4 + PrivateFlowStart::kMaxEndedSessions * sizeof(SessionIdentity);
// With the 88-byte rspInfo this is 4 + 4 + 1 + 1 + 4 + 88 + 1 = 103 bytes, the last one being the
// body index.
constexpr size_t kNoticeHeader = 4 + 4 + 1 + 1 + 4 + sizeof(CThostFtdcRspInfoField) + 1;

// Each request kind carries the body alternative of the same position.
constexpr int kRequestKinds = int(RequestKind::UnSubscribeMarketData) + 1;
static_assert(std::variant_size_v<RequestBody> == size_t(kRequestKinds));
// The count above would not notice two alternatives changing places, so a few positions are pinned
// by type as well. A new kind needs its record at the same position in RequestBody.
static_assert(
    std::is_same_v<std::variant_alternative_t<int(RequestKind::UserLogin), RequestBody>, CThostFtdcReqUserLoginField>);
static_assert(
    std::is_same_v<std::variant_alternative_t<int(RequestKind::OrderInsert), RequestBody>, CThostFtdcInputOrderField>);
static_assert(std::is_same_v<std::variant_alternative_t<int(RequestKind::OrderAction), RequestBody>,
                             CThostFtdcInputOrderActionField>);
static_assert(
    std::is_same_v<std::variant_alternative_t<int(RequestKind::QryProduct), RequestBody>, CThostFtdcQryProductField>);
// Counts up to the last enumerator, so a kind added after RtnDepthMarketData must take its place
// here or decodeNotice refuses it.
constexpr int kNoticeKinds = int(NoticeKind::RtnDepthMarketData) + 1;

// The largest bodies fit with room to spare.
static_assert(kNoticeHeader + sizeof(CThostFtdcOrderField) + 1 < kMaxFrameLength);
static_assert(kNoticeHeader + sizeof(CThostFtdcSettlementInfoField) + 1 < kMaxFrameLength);
static_assert(kNoticeHeader + sizeof(CThostFtdcDepthMarketDataField) + 1 < kMaxFrameLength);

// Appends one frame, little-endian numbers and raw bytes, to a buffer that
// may hold frames before it; room for the whole frame is made at once.
class Writer {
public:
    // payloadSize only decides how much room is made; the length sent is measured in finish. With
    // a capacity of 1000 and 1100 bytes needed, 2000 are reserved.
    Writer(std::vector<uint8_t>& out, FrameKind kind, size_t payloadSize) : bytes_(out), start_(out.size()) {
        size_t needed = start_ + kLengthBytes + 1 + payloadSize;
        // Doubling, so that a buffer gathering many frames grows as a vector would.
        if (bytes_.capacity() < needed) bytes_.reserve(std::max(needed, 2 * bytes_.capacity()));
        // Zeros hold the place of the length, which is known only once the payload is written.
        bytes_.resize(start_ + kLengthBytes, 0);
        bytes_.push_back(uint8_t(kind));
    }
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u32(uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        raw(b, sizeof b);
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void raw(const void* data, size_t size) {
        auto* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    // Fills in the frame's length prefix.
    void finish() {
        // The prefix does not count itself: a heartbeat takes 5 bytes in the buffer and declares a
        // length of 1.
        uint32_t length = uint32_t(bytes_.size() - start_ - kLengthBytes);
        for (size_t i = 0; i < kLengthBytes; ++i) bytes_[start_ + i] = uint8_t(length >> (8 * i));
    }

private:
    std::vector<uint8_t>& bytes_;
    // An offset and not a pointer, since the buffer may move when it grows.
    const size_t start_;
};

template <class Variant>
size_t bodySize(const Variant& body) {
    return std::visit(
        [](const auto& record) -> size_t {
            // An empty struct still has a sizeof of 1, yet monostate puts no bytes on the wire.
            if constexpr (std::is_same_v<std::decay_t<decltype(record)>, std::monostate>)
                return 0;
            else
                return sizeof record;
        },
        body);
}

// Reads a payload front to back; every read fails once the payload is short.
class Reader {
public:
    // Keeps a pointer into the payload without copying it, so the frame must outlive the reader.
    explicit Reader(const std::vector<uint8_t>& payload) : data_(payload.data()), left_(payload.size()) {}
    bool u8(uint8_t& v) { return raw(&v, 1); }
    bool u32(uint32_t& v) {
        uint8_t b[4];
        if (!raw(b, 4)) return false;
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool i32(int32_t& v) {
        uint32_t u;
        if (!u32(u)) return false;
        v = int32_t(u);
        return true;
    }
    bool raw(void* out, size_t size) {
        // A read that does not fit takes nothing: the position and the output stay as they were.
        if (left_ < size) return false;
        std::memcpy(out, data_, size);
        data_ += size;
        left_ -= size;
        return true;
    }
    size_t left() const { return left_; }

private:
    const uint8_t* data_;
    size_t left_;
};

void writeBody(Writer& w, const std::monostate&) { (void)w; }
template <class Record>
void writeBody(Writer& w, const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    w.raw(&record, sizeof record);
}

// Sets `out` to alternative `index` read from the rest of the payload, which
// must be exactly that record's size.
template <class Variant, size_t I>
bool readAlternativeAt(Reader& r, Variant& out) {
    using Record = std::variant_alternative_t<I, Variant>;
    if constexpr (std::is_same_v<Record, std::monostate>) {
        out.template emplace<I>();
        return r.left() == 0;
    } else {
        // Too many bytes are refused as well as too few, and the read below cannot fail after this
        // check.
        if (r.left() != sizeof(Record)) return false;
        Record record;
        r.raw(&record, sizeof record);
        out.template emplace<I>(record);
        return true;
    }
}

template <class Variant, size_t... I>
bool readAlternative(Reader& r, size_t index, Variant& out, std::index_sequence<I...>) {
    bool ok = false;
    // The fold stops at the alternative whose index matches; its value is
    // only that stop, the result is in ok.
    static_cast<void>(((index == I ? (ok = readAlternativeAt<Variant, I>(r, out), true) : false) || ...));
    return ok;
}

template <class Variant>
bool readBody(Reader& r, size_t index, Variant& out) {
    if (index >= std::variant_size_v<Variant>) return false;
    return readAlternative(r, index, out, std::make_index_sequence<std::variant_size_v<Variant>>{});
}

}  // namespace

// The range test relies on the frame kinds being consecutive, from 1 to 4.
bool isKnownFrameKind(uint8_t kind) { return kind >= uint8_t(FrameKind::Hello) && kind <= uint8_t(FrameKind::Notice); }

std::vector<uint8_t> encodeHello(const Hello& hello) {
    std::vector<uint8_t> out;
    Writer w(out, FrameKind::Hello, kHelloPayload);
    w.raw(kMagic, sizeof kMagic);
    w.u32(hello.version);
    w.i32(hello.queryRate);
    w.i32(hello.orderRate);
    w.i32(hello.reconnectMs);
    w.i32(hello.heartbeatMs);
    w.finish();
    return out;
}

std::vector<uint8_t> encodeHeartbeat() {
    std::vector<uint8_t> out;
    // The temporary Writer lives to the end of the statement, so finish still fills in the length:
    // the frame is 1, 0, 0, 0, 2.
    Writer(out, FrameKind::Heartbeat, 0).finish();
    return out;
}

void appendRequest(std::vector<uint8_t>& out, const Request& request) {
    // The body's index is not sent, because the decoder picks the record from the kind. The caller
    // must therefore have set the alternative that belongs to request.kind.
    Writer w(out, FrameKind::Request, kRequestHeader + bodySize(request.body));
    w.i32(int32_t(request.kind));
    w.i32(request.requestId);
    w.i32(int32_t(request.flow.mode));
    w.i32(request.flow.lastSequence);
    w.raw(request.flow.tradingDay, sizeof request.flow.tradingDay);
    w.i32(request.flow.endedCount);
    // All the places are written, whatever endedCount says, which keeps the header at a fixed
    // size.
    for (const SessionIdentity& ended : request.flow.ended) {
        w.i32(ended.frontId);
        w.i32(ended.sessionId);
    }
    std::visit([&w](const auto& body) { writeBody(w, body); }, request.body);
    w.finish();
}

void appendNotice(std::vector<uint8_t>& out, const Notice& notice) {
    Writer w(out, FrameKind::Notice, kNoticeHeader + bodySize(notice.body));
    w.i32(int32_t(notice.kind));
    w.i32(notice.requestId);
    w.u8(notice.isLast ? 1 : 0);
    w.u8(notice.hasRspInfo ? 1 : 0);
    w.i32(notice.flowSequence);
    w.raw(&notice.rspInfo, sizeof notice.rspInfo);
    // Unlike a request, a notice names its alternative, since its kinds and bodies do not line up
    // by position; index 0 stands for the null record.
    w.u8(uint8_t(notice.body.index()));
    std::visit([&w](const auto& body) { writeBody(w, body); }, notice.body);
    w.finish();
}

std::vector<uint8_t> encodeRequest(const Request& request) {
    std::vector<uint8_t> out;
    appendRequest(out, request);
    return out;
}

std::vector<uint8_t> encodeNotice(const Notice& notice) {
    std::vector<uint8_t> out;
    appendNotice(out, notice);
    return out;
}

bool decodeHello(const Frame& frame, Hello& out) {
    // The exact size is checked first, so the reads below cannot run short. The peer's version is
    // handed back without being compared.
    if (frame.kind != FrameKind::Hello || frame.payload.size() != kHelloPayload) return false;
    Reader r(frame.payload);
    uint8_t magic[4];
    r.raw(magic, sizeof magic);
    if (std::memcmp(magic, kMagic, sizeof magic) != 0) return false;
    return r.u32(out.version) && r.i32(out.queryRate) && r.i32(out.orderRate) && r.i32(out.reconnectMs) &&
           r.i32(out.heartbeatMs);
}

bool decodeRequest(const Frame& frame, Request& out) {
    // Once the payload holds a whole header, none of the header reads can fail, so their results
    // are not looked at.
    if (frame.kind != FrameKind::Request || frame.payload.size() < kRequestHeader) return false;
    Reader r(frame.payload);
    int32_t kind = -1, mode = -1;
    r.i32(kind);
    r.i32(out.requestId);
    r.i32(mode);
    r.i32(out.flow.lastSequence);
    r.raw(out.flow.tradingDay, sizeof out.flow.tradingDay);
    r.i32(out.flow.endedCount);
    for (SessionIdentity& ended : out.flow.ended) {
        r.i32(ended.frontId);
        r.i32(ended.sessionId);
    }
    if (kind < 0 || kind >= kRequestKinds) return false;
    if (out.flow.endedCount < 0 || out.flow.endedCount > PrivateFlowStart::kMaxEndedSessions) return false;
    // Checked while still a plain number, so that only a mode the API defines is cast to the enum.
    if (mode != THOST_TERT_RESTART && mode != THOST_TERT_RESUME && mode != THOST_TERT_QUICK) return false;
    out.kind = RequestKind(kind);
    out.flow.mode = THOST_TE_RESUME_TYPE(mode);
    // The day arrives as raw bytes; ending it here lets it be read as a string whatever the peer
    // sent.
    out.flow.tradingDay[sizeof out.flow.tradingDay - 1] = '\0';
    // The kind serves as the index: OrderInsert is 6, so the rest must be exactly one
    // CThostFtdcInputOrderField.
    return readBody(r, size_t(kind), out.body);
}

bool decodeNotice(const Frame& frame, Notice& out) {
    if (frame.kind != FrameKind::Notice || frame.payload.size() < kNoticeHeader) return false;
    Reader r(frame.payload);
    int32_t kind = -1;
    uint8_t isLast = 0, hasRspInfo = 0, bodyIndex = 0;
    r.i32(kind);
    r.i32(out.requestId);
    r.u8(isLast);
    r.u8(hasRspInfo);
    r.i32(out.flowSequence);
    r.raw(&out.rspInfo, sizeof out.rspInfo);
    r.u8(bodyIndex);
    // The flags must be exactly 0 or 1; another value marks the payload as malformed and is not
    // taken for true.
    if (kind < 0 || kind >= kNoticeKinds || isLast > 1 || hasRspInfo > 1) return false;
    out.kind = NoticeKind(kind);
    out.isLast = isLast == 1;
    out.hasRspInfo = hasRspInfo == 1;
    return readBody(r, bodyIndex, out.body);
}

}  // namespace wire
