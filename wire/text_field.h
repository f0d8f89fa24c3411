// Bounded copies into the records' fixed character fields.
#ifndef NUVTRADE_WIRE_TEXT_FIELD_H
#define NUVTRADE_WIRE_TEXT_FIELD_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace wire {

// Copies what fits of `text` and always ends the field with a NUL.
template <size_t N>
void setText(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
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
