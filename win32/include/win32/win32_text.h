// The two texts every Windows source needs: an error as the project words it
// to a reader of its logs and exceptions, and a UTF-8 path in the UTF-16 form
// the W calls take (the project's paths are UTF-8 on every platform).
#ifndef NUVTRADE_WIN32_WIN32_TEXT_H
#define NUVTRADE_WIN32_WIN32_TEXT_H

#include <windows.h>

#include <string>
#include <string_view>

namespace win32text {

// The system's English text for an error, without its line end and closing
// period, and the number: "The system cannot find the path specified (3)".
// English whatever the machine's language, so that a log reads the same
// everywhere; "error (N)" when the system has no text for it.
inline std::string systemErrorText(DWORD error) {
    char text[256] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                             MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ' || text[n - 1] == '.'))
        text[--n] = '\0';
    return std::string(n > 0 ? text : "error") + " (" + std::to_string(error) + ")";
}

// The UTF-16 form of UTF-8 text; empty when it is not UTF-8 the system can
// convert, which no file call then finds.
inline std::wstring wideFromUtf8(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

}  // namespace win32text

#endif
