// Reading the fixed-width text fields of the front's records safely: a field
// that lacks its NUL is read up to its width, never past it.
#ifndef NUVTRADE_BASE_RECORD_FIELD_H
#define NUVTRADE_BASE_RECORD_FIELD_H

#include <cstring>
#include <string_view>

template <std::size_t N>
inline std::string_view recordField(const char (&field)[N]) {
    // Record fields are short: a loop the compiler sees beats a call.
    std::size_t n = 0;
    while (n < N && field[n] != '\0') ++n;
    return std::string_view(field, n);
}

// Bounded copy of a NUL-terminated text into a record field: at most N - 1
// bytes, the rest of the field zeroed (nothing of an earlier value, such as a
// password, stays behind). Callers check lengths first where a cut text would
// change meaning.
template <std::size_t N>
inline void copyRecordField(char (&field)[N], const char* text) {
    const std::size_t n = strnlen(text, N - 1);
    std::memcpy(field, text, n);
    std::memset(field + n, 0, N - n);
}

// For printf's "%.*s": the length and the pointer of a record field.
#define RECORD_FIELD(field) static_cast<int>(strnlen((field), sizeof(field))), (field)

#endif
