#include "orders/command_fields.h"

#include <cstring>

namespace commandfields {

std::unique_ptr<char[]> copyText(const char* text, int* len) {
    if (text == nullptr) text = "";
    const std::size_t n = std::strlen(text);
    std::unique_ptr<char[]> copy(new char[n + 1]);
    std::memcpy(copy.get(), text, n + 1);
    *len = static_cast<int>(n);
    return copy;
}

int cut(char* text, int len, char** fields, int capacity) {
    int count = 1;
    fields[0] = text;
    for (int i = 0; i < len; ++i) {
        if (text[i] != '@' && text[i] != '&') continue;
        text[i] = '\0';
        if (count < capacity) fields[count] = text + i + 1;
        ++count;
    }
    // The copy's own terminator: an empty text that belongs to this record, so
    // no two records share writable storage.
    for (int i = count; i < capacity; ++i) fields[i] = text + len;
    return count;
}

}  // namespace commandfields
