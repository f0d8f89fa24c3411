// UTF-8 to GBK for the data files, whose texts are UTF-8 while the front's
// records carry GBK.
#ifndef NUVTRADE_SIMFRONT_GBK_H
#define NUVTRADE_SIMFRONT_GBK_H

#include <string>

namespace simfront {

// Throws std::runtime_error when the text is not UTF-8 or has no GBK form.
std::string utf8ToGbk(const std::string& utf8);

}  // namespace simfront

#endif
