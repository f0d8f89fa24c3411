// The annotated mutexes live in sync/, shared with the trader API, the wire
// and the simulated front; the adapter's areas keep including them here.
#ifndef NUVTRADE_BASE_ANNOTATED_MUTEX_H
#define NUVTRADE_BASE_ANNOTATED_MUTEX_H

#include "sync/annotated_mutex.h"

#endif
