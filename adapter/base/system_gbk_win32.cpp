#include <windows.h>

#include "base/system_gbk.h"
#include "base/utf8_sequence.h"

namespace systemgbk {

namespace {

constexpr UINT kGbkCodePage = 936;

// Code page 936 maps the private-use area to GBK's user-defined rows, which
// iconv's GBK (the Linux side) leaves out; outside the area the two tables
// are the same in both directions (compared over every character).
bool privateUse(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// iconv drops the tag characters rather than refusing them.
bool dropped(char32_t c) { return c >= 0xE0000 && c <= 0xE007F; }

// The code point of a well-formed UTF-8 sequence of length n at s (no
// overlong form, no surrogate, nothing past U+10FFFF), or -1.
long decode(const unsigned char* s, std::size_t n, std::size_t left) {
    if (n > left || n == 1) return -1;
    for (std::size_t i = 1; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80) return -1;
    if (n == 2) return long(s[0] & 0x1F) << 6 | (s[1] & 0x3F);
    if (n == 3) {
        const long c = long(s[0] & 0x0F) << 12 | long(s[1] & 0x3F) << 6 | (s[2] & 0x3F);
        return c < 0x800 || (c >= 0xD800 && c <= 0xDFFF) ? -1 : c;
    }
    const long c = long(s[0] & 0x07) << 18 | long(s[1] & 0x3F) << 12 | long(s[2] & 0x3F) << 6 | (s[3] & 0x3F);
    return c < 0x10000 || c > 0x10FFFF ? -1 : c;
}

// The GBK form of a character of the basic plane at out (two bytes of room):
// its length, or 0 when it has none. Best-fit mappings are refused: a
// character the table lacks is a '?', not a look-alike.
int gbkOf(char32_t c, char* out) {
    if (c >= 0x10000 || privateUse(c)) return 0;
    const wchar_t wide = static_cast<wchar_t>(c);
    BOOL defaulted = FALSE;
    const int n = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, &wide, 1, out, 2, nullptr, &defaulted);
    return n > 0 && !defaulted ? n : 0;
}

// The UTF-8 form of the one character of n GBK bytes at s into out (room 3),
// its length, or 0 when the bytes are not one character.
std::size_t utf8Of(const char* s, int n, char* out) {
    wchar_t wide[2];
    if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, s, n, wide, 2) != 1) return 0;
    const char32_t c = wide[0];
    if (privateUse(c) || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    if (c < 0x80) return out[0] = char(c), 1;
    if (c < 0x800) return out[0] = char(0xC0 | c >> 6), out[1] = char(0x80 | (c & 0x3F)), 2;
    out[0] = char(0xE0 | c >> 12);
    out[1] = char(0x80 | ((c >> 6) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
}

}  // namespace

bool fromUtf8(std::string_view utf8, char*& dst, std::size_t& dstLeft, bool& substituted) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t left = utf8.size() - at;
        char bytes[2] = {char(s[at]), 0};
        int n = 1;
        std::size_t used = 1;
        if (s[at] >= 0x80) {
            used = utf8seq::announcedLength(s[at]);
            const long c = decode(s + at, used, left);
            n = c < 0 ? 0 : dropped(char32_t(c)) ? -1 : gbkOf(char32_t(c), bytes);
            if (n == 0) {
                used = utf8seq::unconvertibleLength(s + at, left);
                bytes[0] = '?';
                n = 1;
                substituted = true;
            }
        }
        if (n > 0 && std::size_t(n) > dstLeft) return false;
        for (int i = 0; i < n; ++i) *dst++ = bytes[i];
        dstLeft -= n > 0 ? std::size_t(n) : 0;
        at += used;
    }
    return true;
}

bool toUtf8(std::string_view gbk, char*& dst, std::size_t& dstLeft) {
    std::size_t at = 0;
    while (at < gbk.size()) {
        char utf8[3];
        std::size_t n = 0;
        int used = 1;
        const auto lead = static_cast<unsigned char>(gbk[at]);
        if (lead < 0x80) {
            utf8[0] = gbk[at];
            n = 1;
        } else {
            if (lead >= 0x81 && lead <= 0xFE && at + 1 < gbk.size()) n = utf8Of(gbk.data() + at, used = 2, utf8);
            if (n == 0) n = utf8Of(gbk.data() + at, used = 1, utf8);
            if (n == 0) n = 3, utf8[0] = '\xEF', utf8[1] = '\xBF', utf8[2] = '\xBD';
        }
        if (n > dstLeft) return false;
        for (std::size_t i = 0; i < n; ++i) *dst++ = utf8[i];
        dstLeft -= n;
        at += std::size_t(used);
    }
    return true;
}

std::string_view pairToUtf8(const char* pair, char (&out)[8]) {
    const std::size_t n = utf8Of(pair, 2, out);
    return std::string_view(out, n);
}

}  // namespace systemgbk
