// The lock annotations live in sync/, shared with the trader API, the wire
// and the simulated front; the adapter's areas keep including them here.
#ifndef NUVTRADE_BASE_THREAD_ANNOTATIONS_H
#define NUVTRADE_BASE_THREAD_ANNOTATIONS_H

#include "sync/thread_annotations.h"

#endif
