// Conversion between host text (UTF-8) and native text (GBK). Descriptors are
// cached per thread; pure ASCII is copied without conversion.
#ifndef NUVTRADE_BASE_TEXT_CODEC_H
#define NUVTRADE_BASE_TEXT_CODEC_H

#include <cstddef>
#include <string>
#include <string_view>

namespace textcodec {

// True when every byte is below 0x80: such text reads the same in UTF-8 and
// in GBK, so it passes either way unconverted.
bool isAscii(std::string_view text);

// UTF-8 to GBK as the host runtime converts to the system code page: each
// character with no GBK form, and each invalid byte sequence, becomes one
// '?'. substituted, when given, tells whether any did.
std::string hostToNativeLossy(std::string_view utf8, bool* substituted = nullptr);

// GBK to UTF-8. Never fails: a byte sequence that is not GBK becomes U+FFFD.
std::string nativeToHost(std::string_view gbk);
// The same into out, reusing its capacity.
void nativeToHost(std::string_view gbk, std::string& out);

}  // namespace textcodec

#endif
