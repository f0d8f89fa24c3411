// The GBK status texts that order notices carry.
#ifndef NUVTRADE_SIMFRONT_ORDER_TEXTS_H
#define NUVTRADE_SIMFRONT_ORDER_TEXTS_H

namespace simfront {

constexpr const char* kTextSubmitted = "\xb1\xa8\xb5\xa5\xd2\xd1\xcc\xe1\xbd\xbb";  // 报单已提交
constexpr const char* kTextNoTrade = "\xce\xb4\xb3\xc9\xbd\xbb";                    // 未成交
constexpr const char* kTextPartTraded = "\xb2\xbf\xb7\xd6\xb3\xc9\xbd\xbb";         // 部分成交
constexpr const char* kTextAllTraded = "\xc8\xab\xb2\xbf\xb3\xc9\xbd\xbb";          // 全部成交
constexpr const char* kTextCancelled = "\xd2\xd1\xb3\xb7\xb5\xa5";                  // 已撤单
constexpr const char* kTextNotTouched = "\xc9\xd0\xce\xb4\xb4\xa5\xb7\xa2";         // 尚未触发

}  // namespace simfront

#endif
