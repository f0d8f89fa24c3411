#include "base/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace textcodec {

namespace {

// One iconv descriptor per thread and direction, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
    void reset() { iconv(cd, nullptr, nullptr, nullptr, nullptr); }
    iconv_t cd;
};

Converter& utf8ToGbk() {
    thread_local Converter c("GBK", "UTF-8");
    return c;
}

Converter& gbkToUtf8() {
    thread_local Converter c("UTF-8", "GBK");
    return c;
}

// Length of the UTF-8 sequence a lead byte announces (1 for a stray byte).
std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

// The bytes one '?' stands for at text: a whole character, or a lead byte with
// the continuation bytes that follow it, so the next character is kept.
std::size_t unconvertibleLength(const unsigned char* text, std::size_t left) {
    const std::size_t announced = utf8SequenceLength(text[0]);
    std::size_t n = 1;
    while (n < announced && n < left && (text[n] & 0xC0) == 0x80) ++n;
    return n;
}

// Converts in into out (sized by the caller to the largest possible result).
// On a sequence the converter cannot take, onBad decides: return the
// replacement to write and how many input bytes to skip, or false to fail.
template <class OnBad>
bool convert(Converter& c, std::string_view in, std::string& out, OnBad onBad) {
    if (!c.valid()) return false;
    c.reset();
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    while (srcLeft > 0) {
        if (iconv(c.cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) return false;
        std::string_view replacement;
        std::size_t skip = 0;
        if (!onBad(reinterpret_cast<unsigned char&>(*src), srcLeft, replacement, skip)) return false;
        if (replacement.size() > dstLeft) return false;
        for (char r : replacement) *dst++ = r;
        dstLeft -= replacement.size();
        skip = skip < srcLeft ? skip : srcLeft;
        src += skip;
        srcLeft -= skip;
        c.reset();
    }
    out.resize(out.size() - dstLeft);
    return true;
}

}  // namespace

bool isAscii(std::string_view s) {
    // Eight bytes at a time, four words a block with no exit inside it: a
    // message of a few hundred bytes is checked in a few dozen steps.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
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
    auto question = [&any](unsigned char& at, std::size_t left, std::string_view& r, std::size_t& skip) {
        r = "?";
        skip = unconvertibleLength(&at, left);
        any = true;
        return true;
    };
    if (isAscii(utf8)) {
        out.assign(utf8);
    } else if (!convert(utf8ToGbk(), utf8, out, question)) {
        out.assign(utf8.size(), '?');
        any = true;
    }
    if (substituted != nullptr) *substituted = any;
    return out;
}

namespace {

void convertToHost(std::string_view gbk, std::string& out) {
    // Each GBK byte gives at most three UTF-8 bytes (U+FFFD for a bad byte).
    out.resize(gbk.size() * 3);
    auto replacementCharacter = [](unsigned char, std::size_t, std::string_view& r, std::size_t& skip) {
        r = "\xEF\xBF\xBD";
        skip = 1;
        return true;
    };
    if (!convert(gbkToUtf8(), gbk, out, replacementCharacter)) out.assign(gbk.size(), '?');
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
    thread_local RecentConversions recent;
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
