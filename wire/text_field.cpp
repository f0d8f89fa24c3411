/*
 * Strips plain spaces only, so tabs stay; text of nothing but spaces comes back empty.
 */
#include "wire/text_field.h"

namespace wire {

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace wire
