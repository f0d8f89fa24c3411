#include "orders/api_failure.h"

#include <cstdio>
#include <memory>

#include "base/CallbackWrapper.h"
#include "base/text_widths.h"
#include "reports/message_framing.h"

namespace {

// A layout-B message echoes the command's header fields, host text of any
// length, so no size holds every one: a message that does not fit is built
// in a buffer of its own length (sendFailureMessage). The log line written
// into the same buffer is bounded, as the assert below the table shows.
constexpr std::size_t kFailureBuffer = 256;

struct ApiFailure {
    int ret;
    std::string_view resultCode;
    std::string_view text;  // GBK, NUL-terminated
};

// "API接口网络连接失败", "未处理请求超过许可数", "每秒发送请求数超过许可数".
constexpr ApiFailure kFailures[] = {
    {-1, kResultNetworkFailed, "API\xbd\xd3\xbf\xda\xcd\xf8\xc2\xe7\xc1\xac\xbd\xd3\xca\xa7\xb0\xdc"},
    {-2, kResultInsertFailed, "\xce\xb4\xb4\xa6\xc0\xed\xc7\xeb\xc7\xf3\xb3\xac\xb9\xfd\xd0\xed\xbf\xc9\xca\xfd"},
    {-3, kResultInsertFailed,
     "\xc3\xbf\xc3\xeb\xb7\xa2\xcb\xcd\xc7\xeb\xc7\xf3\xca\xfd\xb3\xac\xb9\xfd\xd0\xed\xbf\xc9\xca\xfd"},
};
constexpr ApiFailure kUnknownFailure = {0, kResultInsertFailed, "unknown request result"};

constexpr char kErrorFormat[] = "ErrorCode=[%d], ErrorMsg=[%s]\n";

constexpr std::size_t longestFailureText() {
    std::size_t longest = kUnknownFailure.text.size();
    for (const ApiFailure& f : kFailures) longest = f.text.size() > longest ? f.text.size() : longest;
    return longest;
}
// Each line is shorter than its format with its values put beside it.
static_assert(sizeof kErrorFormat + kLongestWhole + longestFailureText() < kFailureBuffer);

const ApiFailure& failureFor(int ret) {
    for (const ApiFailure& f : kFailures) {
        if (f.ret == ret) return f;
    }
    return kUnknownFailure;
}

}  // namespace

void sendFailureMessage(char* const* header, std::string_view resultCode) {
    char buf[kFailureBuffer] = {};
    const std::size_t length = makeErrorMessage(buf, sizeof buf, header, resultCode);
    if (length < sizeof buf) return gCallbackObj.sendString(0, buf);
    // The host's own header block is longer than the usual buffer holds: the
    // message goes out whole from one of its measured length, since a cancel
    // or modify returns 0 and this message is the host's only word of the
    // failure.
    auto larger = std::make_unique<char[]>(length + 1);
    makeErrorMessage(larger.get(), length + 1, header, resultCode);
    gCallbackObj.sendString(0, larger.get());
}

int handleAPIFail(int ret, char** header) {
    const ApiFailure& failure = failureFor(ret);
    sendFailureMessage(header, failure.resultCode);
    char buf[kFailureBuffer] = {};
    std::snprintf(buf, sizeof buf, kErrorFormat, ret, failure.text.data());
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, buf);
    return 0;
}
