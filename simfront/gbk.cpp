/*
 * Converts UTF-8 text to GBK with the system's converter, and throws when a character would have
 * to be substituted.
 */
#include "simfront/gbk.h"

#include <stdexcept>

#include "base/system_gbk.h"

namespace simfront {

std::string utf8ToGbk(const std::string& utf8) {
    // GBK never needs more bytes than UTF-8: ASCII takes one in both.
    std::string out(utf8.size(), '\0');
    char* dst = out.data();
    std::size_t left = out.size();
    bool substituted = false;
    if (!systemgbk::fromUtf8(utf8, dst, left, substituted))
        throw std::runtime_error("no UTF-8 to GBK conversion on this system");
    if (substituted) throw std::runtime_error("text has no GBK form: " + utf8);
    out.resize(out.size() - left);
    return out;
}

}  // namespace simfront
