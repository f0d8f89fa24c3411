// The system's GBK conversion, the one platform-specific part of the text
// conversion: iconv on Linux (system_gbk_posix.cpp), code page 936 through
// WideCharToMultiByte / MultiByteToWideChar on Windows (system_gbk_win32.cpp).
// CMake builds one of the two. Both give the same bytes for every input:
// GBK here is iconv's, so on Windows the private-use area, which code page
// 936 maps to GBK's user-defined rows, has no GBK form, and the tag
// characters U+E0000..U+E007F, which iconv drops, are dropped.
#ifndef NUVTRADE_BASE_SYSTEM_GBK_H
#define NUVTRADE_BASE_SYSTEM_GBK_H

#include <cstddef>
#include <string_view>

namespace systemgbk {

// UTF-8 to GBK at dst, which has dstLeft bytes of room (utf8.size() is
// always enough); both advance past what was written. Each character with no
// GBK form, and each invalid sequence (a lead byte with the continuation
// bytes that follow it), becomes one '?', and substituted is set. False when
// the system has no converter.
bool fromUtf8(std::string_view utf8, char*& dst, std::size_t& dstLeft, bool& substituted);

// GBK to UTF-8 at dst, with dstLeft bytes of room (3 * gbk.size() is always
// enough); both advance. Each byte that starts no GBK character becomes
// U+FFFD and the next byte is read afresh. False when the system has no
// converter or the room is short.
bool toUtf8(std::string_view gbk, char*& dst, std::size_t& dstLeft);

// The UTF-8 form of one two-byte GBK character into out; empty when the two
// bytes are not one GBK character.
std::string_view pairToUtf8(const char* pair, char (&out)[8]);

}  // namespace systemgbk

#endif
