// Requests that are not orders: login, instrument download, position and
// account queries.
#ifndef NUVTRADE_SESSION_MISC_REQUESTS_H
#define NUVTRADE_SESSION_MISC_REQUESTS_H

#include <cstdint>

class NUVTradeAdapter;

// cmdCode one of the NUVTRADE_REQUEST_* codes (nuvtrade/host_codes.h) with its
// native (GBK) command text. Returns the API's result, 0 for any other code,
// or -4 when the command is refused (a level-2 log line says why; nothing is
// sent or stored), also when stop() has begun. No lock is held while it logs.
int32_t enterMiscellaneous(NUVTradeAdapter& adapter, int32_t cmdCode, const char* orderCmd);

// cmdCode is one of the requests enterMiscellaneous sends.
bool isMiscellaneousRequest(int32_t cmdCode);

#endif
