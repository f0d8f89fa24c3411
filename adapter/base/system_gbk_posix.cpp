#include <iconv.h>

#include <cerrno>

#include "base/system_gbk.h"
#include "base/utf8_sequence.h"

namespace systemgbk {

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

// Converts in at dst; on a sequence the converter cannot take, onBad decides:
// return the replacement to write and how many input bytes to skip, or false
// to fail.
template <class OnBad>
bool convertAt(Converter& c, std::string_view in, char*& dst, std::size_t& dstLeft, OnBad onBad) {
    if (!c.valid()) return false;
    c.reset();
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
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
    return true;
}

}  // namespace

bool fromUtf8(std::string_view utf8, char*& dst, std::size_t& dstLeft, bool& substituted) {
    auto question = [&substituted](unsigned char& at, std::size_t left, std::string_view& r, std::size_t& skip) {
        r = "?";
        skip = utf8seq::unconvertibleLength(&at, left);
        substituted = true;
        return true;
    };
    return convertAt(utf8ToGbk(), utf8, dst, dstLeft, question);
}

bool toUtf8(std::string_view gbk, char*& dst, std::size_t& dstLeft) {
    auto replacementCharacter = [](unsigned char, std::size_t, std::string_view& r, std::size_t& skip) {
        r = "\xEF\xBF\xBD";
        skip = 1;
        return true;
    };
    return convertAt(gbkToUtf8(), gbk, dst, dstLeft, replacementCharacter);
}

std::string_view pairToUtf8(const char* pair, char (&out)[8]) {
    char* dst = out;
    std::size_t left = sizeof out;
    auto refuse = [](unsigned char, std::size_t, std::string_view&, std::size_t&) { return false; };
    if (!convertAt(gbkToUtf8(), std::string_view(pair, 2), dst, left, refuse)) return {};
    return std::string_view(out, sizeof out - left);
}

}  // namespace systemgbk
