// The GBK status texts that order notices carry.
#ifndef NUVTRADE_SIMFRONT_ORDER_TEXTS_H
#define NUVTRADE_SIMFRONT_ORDER_TEXTS_H

#include <cstddef>
#include <cstring>

namespace simfront {

constexpr char kTextSubmitted[] = "\xb1\xa8\xb5\xa5\xd2\xd1\xcc\xe1\xbd\xbb";  // 报单已提交
constexpr char kTextNoTrade[] = "\xce\xb4\xb3\xc9\xbd\xbb";                    // 未成交
constexpr char kTextPartTraded[] = "\xb2\xbf\xb7\xd6\xb3\xc9\xbd\xbb";         // 部分成交
constexpr char kTextAllTraded[] = "\xc8\xab\xb2\xbf\xb3\xc9\xbd\xbb";          // 全部成交
constexpr char kTextCancelled[] = "\xd2\xd1\xb3\xb7\xb5\xa5";                  // 已撤单
constexpr char kTextNotTouched[] = "\xc9\xd0\xce\xb4\xb4\xa5\xb7\xa2";         // 尚未触发

// Writes one of them and its NUL into a record's field, the rest of the
// field as it was, as setText would: its length is known here, where
// setText would look for its end (every order's notices write two).
template <std::size_t N, std::size_t M>
void putStatusText(char (&field)[N], const char (&text)[M]) {
    static_assert(M <= N, "the text and its NUL fit");
    std::memcpy(field, text, M);
}

}  // namespace simfront

#endif
