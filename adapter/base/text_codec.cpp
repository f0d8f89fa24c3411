#include "base/text_codec.h"

#include "base/thread_own.h"

#include <cstdint>
#include <cstring>

#include "base/system_gbk.h"

namespace textcodec {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Length of the run of bytes below 0x80 at the start of text, eight at a time.
std::size_t asciiRun(const char* text, std::size_t size) {
    std::size_t n = 0;
    for (; n + 8 <= size; n += 8) {
        std::uint64_t w;
        std::memcpy(&w, text + n, sizeof w);
        if (const std::uint64_t high = w & kHighBits; high != 0) {
            return n + static_cast<std::size_t>(__builtin_ctzll(high)) / 8;  // the words are little-endian
        }
    }
    while (n < size && static_cast<unsigned char>(text[n]) < 0x80) ++n;
    return n;
}

}  // namespace

bool isAscii(std::string_view s) {
    // Eight bytes at a time, four words a block with no exit inside it: a
    // message of a few hundred bytes is checked in a few dozen steps.
    const char* p = s.data();
    std::size_t left = s.size();
    while (left >= 32) {
        std::uint64_t w[4];
        std::memcpy(w, p, sizeof w);
        if (((w[0] | w[1] | w[2] | w[3]) & kHighBits) != 0) return false;
        p += 32;
        left -= 32;
    }
    std::uint64_t bits = 0;
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        bits |= w;
    }
    for (; left > 0; ++p, --left) bits |= static_cast<unsigned char>(*p);
    return (bits & kHighBits) == 0;
}

std::string hostToNativeLossy(std::string_view utf8, bool* substituted) {
    bool any = false;
    std::string out(utf8.size(), '\0');
    if (isAscii(utf8)) {
        out.assign(utf8);
    } else {
        char* dst = out.data();
        std::size_t dstLeft = out.size();
        if (systemgbk::fromUtf8(utf8, dst, dstLeft, any)) {
            out.resize(out.size() - dstLeft);
        } else {
            out.assign(utf8.size(), '?');
            any = true;
        }
    }
    if (substituted != nullptr) *substituted = any;
    return out;
}

namespace {

// The end of the stretch of text that must go through the converter together,
// from a byte at or above 0x80 at begin: the high bytes and the one byte below
// 0x80 after them. A GBK character is one or two bytes and never starts with
// a byte below 0x80, so such a byte either stands alone or ends a character:
// a character boundary follows it, and no character is split by cutting there.
std::size_t convertedStretchEnd(std::string_view gbk, std::size_t begin) {
    std::size_t end = begin;
    while (end < gbk.size() && static_cast<unsigned char>(gbk[end]) >= 0x80) ++end;
    return end < gbk.size() ? end + 1 : end;
}

// Two-byte characters this thread converted lately, with their UTF-8 form: a
// download's instrument names repeat a handful of characters thousands of
// times, and one system conversion call costs far more than the rest of a description.
// Only pairs the converter took whole are kept; GBK has no shift state, so a
// pair read at a character boundary converts the same wherever it stands.
class RecentPairs {
public:
    // The UTF-8 form of the pair lead, trail, or an empty view when unknown.
    std::string_view find(unsigned char lead, unsigned char trail) const {
        const Slot& s = slots_[index(lead, trail)];
        return s.lead == lead && s.trail == trail ? std::string_view(s.utf8, s.length) : std::string_view();
    }
    void keep(unsigned char lead, unsigned char trail, std::string_view utf8) {
        if (utf8.empty() || utf8.size() > sizeof(Slot::utf8)) return;
        Slot& s = slots_[index(lead, trail)];
        s = Slot{lead, trail, static_cast<unsigned char>(utf8.size()), {}};
        std::memcpy(s.utf8, utf8.data(), utf8.size());
    }

private:
    static constexpr std::size_t kSlots = 256;
    struct Slot {
        unsigned char lead = 0;  // 0 is never a lead byte: an empty slot
        unsigned char trail = 0;
        unsigned char length = 0;
        char utf8[6];  // two characters of three bytes at most
    };
    static std::size_t index(unsigned char lead, unsigned char trail) {
        return (static_cast<std::size_t>(lead) * 31 + trail) % kSlots;
    }
    Slot slots_[kSlots];
};

// Converts one stretch (see convertedStretchEnd) at dst: pairs of a lead byte
// and the byte after it that this thread has met are written from memory;
// from the first other byte at or above 0x80 the converter takes the rest.
bool convertStretch(std::string_view stretch, char*& dst, std::size_t& dstLeft) {
    RecentPairs& recent = threadOwn<RecentPairs>();
    std::size_t at = 0;
    while (at < stretch.size()) {
        const auto lead = static_cast<unsigned char>(stretch[at]);
        if (lead < 0x80) {  // the stretch's last byte
            *dst++ = stretch[at++];
            --dstLeft;
            continue;
        }
        if (lead < 0x81 || lead > 0xFE || at + 1 == stretch.size()) break;
        const auto trail = static_cast<unsigned char>(stretch[at + 1]);
        std::string_view utf8 = recent.find(lead, trail);
        char converted[8];
        if (utf8.empty()) {
            utf8 = systemgbk::pairToUtf8(stretch.data() + at, converted);
            if (utf8.empty()) break;
            recent.keep(lead, trail, utf8);
        }
        if (utf8.size() > dstLeft) return false;
        std::memcpy(dst, utf8.data(), utf8.size());
        dst += utf8.size();
        dstLeft -= utf8.size();
        at += 2;
    }
    return at == stretch.size() || systemgbk::toUtf8(stretch.substr(at), dst, dstLeft);
}

// Runs of ASCII are copied as they are; only the stretches holding other
// bytes are converted. GBK has no shift state, so the result is byte for byte
// what converting the whole text at once gives.
void convertToHost(std::string_view gbk, std::string& out) {
    // Each GBK byte gives at most three UTF-8 bytes (U+FFFD for a bad byte).
    out.resize(gbk.size() * 3);
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    std::size_t at = 0;
    while (at < gbk.size()) {
        const std::size_t ascii = asciiRun(gbk.data() + at, gbk.size() - at);
        std::memcpy(dst, gbk.data() + at, ascii);
        dst += ascii;
        dstLeft -= ascii;
        at += ascii;
        if (at == gbk.size()) break;
        const std::size_t end = convertedStretchEnd(gbk, at);
        if (!convertStretch(gbk.substr(at, end - at), dst, dstLeft)) {
            return static_cast<void>(out.assign(gbk.size(), '?'));
        }
        at = end;
    }
    out.resize(out.size() - dstLeft);
}

// The last few short texts each thread converted, with their host forms. The
// adapter's own Chinese log lines (a cancel report's, an action answer's) come
// again and again, and iconv costs more than the rest of such a report; a
// conversion is a pure function of the bytes, so a remembered one is exact.
class RecentConversions {
public:
    static constexpr std::size_t kLongest = 64;  // longer texts are not kept

    const std::string* find(std::string_view gbk) const {
        for (const Entry& e : entries_) {
            if (e.used && e.gbk == gbk) return &e.utf8;
        }
        return nullptr;
    }
    void keep(std::string_view gbk, const std::string& utf8) {
        Entry& e = entries_[next_];
        next_ = (next_ + 1) % kEntries;
        e.gbk.assign(gbk);
        e.utf8 = utf8;
        e.used = true;
    }

private:
    static constexpr std::size_t kEntries = 4;
    struct Entry {
        bool used = false;
        std::string gbk;
        std::string utf8;
    };
    Entry entries_[kEntries];
    std::size_t next_ = 0;
};

}  // namespace

void nativeToHost(std::string_view gbk, std::string& out) {
    if (isAscii(gbk)) return static_cast<void>(out.assign(gbk));
    if (gbk.size() > RecentConversions::kLongest) return convertToHost(gbk, out);
    RecentConversions& recent = threadOwn<RecentConversions>();
    if (const std::string* known = recent.find(gbk)) return static_cast<void>(out.assign(*known));
    convertToHost(gbk, out);
    recent.keep(gbk, out);
}

std::string nativeToHost(std::string_view gbk) {
    std::string out;
    nativeToHost(gbk, out);
    return out;
}

}  // namespace textcodec
