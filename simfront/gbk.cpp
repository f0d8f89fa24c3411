/*
 * Converts one whole string per call through an iconv descriptor of its own, so calls share no
 * state.
 */
#include "simfront/gbk.h"

#include <iconv.h>

#include <stdexcept>

namespace simfront {

std::string utf8ToGbk(const std::string& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == (iconv_t)-1) throw std::runtime_error("no UTF-8 to GBK conversion on this system");
    // GBK takes at most two bytes per character and UTF-8 at least one, so doubling the input
    // leaves room enough.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == (size_t)-1) throw std::runtime_error("text has no GBK form: " + utf8);
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace simfront
