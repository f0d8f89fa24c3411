// Bounded copies into the records' fixed character fields.
#ifndef NUVTRADE_WIRE_TEXT_FIELD_H
#define NUVTRADE_WIRE_TEXT_FIELD_H

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace wire {

// Copies what fits of `text`, up to a NUL in it, and always ends the field
// with a NUL; the bytes after it are left as they are.
template <size_t N>
void setText(char (&field)[N], std::string_view text) {
    size_t length = text.size() < N - 1 ? text.size() : N - 1;
    if (length > 0) {  // an empty view may have no data at all
        const void* nul = std::memchr(text.data(), '\0', length);
        if (nul) length = size_t(static_cast<const char*>(nul) - text.data());
        std::memcpy(field, text.data(), length);
    }
    field[length] = '\0';
}

// The field's text up to its NUL, never past its end.
template <size_t N>
std::string textOf(const char (&field)[N]) {
    size_t length = 0;
    while (length < N && field[length] != '\0') ++length;
    return std::string(field, length);
}

// The text without leading and trailing spaces.
std::string trimmed(const std::string& text);

}  // namespace wire

#endif
