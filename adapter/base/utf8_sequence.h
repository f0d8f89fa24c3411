// How far one bad UTF-8 sequence reaches: what a single '?' stands for when
// host text is converted, on every platform alike.
#ifndef NUVTRADE_BASE_UTF8_SEQUENCE_H
#define NUVTRADE_BASE_UTF8_SEQUENCE_H

#include <cstddef>

namespace utf8seq {

// Length of the UTF-8 sequence a lead byte announces (1 for a stray byte).
inline std::size_t announcedLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

// The bytes one '?' stands for at text: a whole character, or a lead byte with
// the continuation bytes that follow it, so the next character is kept.
inline std::size_t unconvertibleLength(const unsigned char* text, std::size_t left) {
    const std::size_t announced = announcedLength(text[0]);
    std::size_t n = 1;
    while (n < announced && n < left && (text[n] & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace utf8seq

#endif
