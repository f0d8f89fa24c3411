// Placeholder until the miscellaneous requests land: nothing is sent.
#include "session/misc_requests.h"

int32_t reqMiscellaneous(NUVTradeAdapter&, int32_t, const char*) { return 0; }
