// Requests that are not orders: login, instrument download, position and
// account queries.
#ifndef NUVTRADE_SESSION_MISC_REQUESTS_H
#define NUVTRADE_SESSION_MISC_REQUESTS_H

#include <cstdint>

class NUVTradeAdapter;

// cmdCode 10, 100, 102 or 104 with its native (GBK) command text. Returns the
// API's result, 0 for any other code, or -4 when the command is refused (a
// level-2 log line says why; nothing is sent or stored). The caller holds
// adapter.enterRequest().
int32_t enterMiscellaneous(NUVTradeAdapter& adapter, int32_t cmdCode, const char* orderCmd);

#endif
