// Conversion between host text (UTF-8) and native text (GBK). Descriptors are
// cached per thread; pure ASCII is copied without conversion.
#ifndef NUVTRADE_BASE_TEXT_CODEC_H
#define NUVTRADE_BASE_TEXT_CODEC_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textcodec {

// True when every byte is below 0x80: such text reads the same in UTF-8 and
// in GBK, so it passes either way unconverted.
bool isAscii(std::string_view text);

// UTF-8 to GBK. Empty when the text is not valid UTF-8 or holds a character
// with no GBK form; the caller refuses such text.
std::optional<std::string> hostToNative(std::string_view utf8);

// UTF-8 to GBK for text that is only echoed back (the header block of a
// refused command): characters with no GBK form, and invalid bytes, become '?'.
std::string hostToNativeLossy(std::string_view utf8);

// GBK to UTF-8. Never fails: a byte sequence that is not GBK becomes U+FFFD.
std::string nativeToHost(std::string_view gbk);
// The same into out, reusing its capacity.
void nativeToHost(std::string_view gbk, std::string& out);

// Why hostToNative() refused utf8, for a log line: "is not valid UTF-8" or
// "holds a character that has no GBK form".
const char* hostTextProblem(std::string_view utf8);

}  // namespace textcodec

#endif
