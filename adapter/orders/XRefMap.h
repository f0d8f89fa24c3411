// The order registry: the good-till-cancel records, each under its key.
#ifndef NUVTRADE_ORDERS_XREF_MAP_H
#define NUVTRADE_ORDERS_XREF_MAP_H

#include <cstdint>
#include <map>
#include <memory>

#include "base/annotated_mutex.h"
#include "orders/COrderInfo.h"

// Guards insertions into gXRefMap (and releaseAll). Lives beside the registry.
// A leaf of the adapter's lock order (session/NUVTradeAdapter.h).
extern Mutex CriticalSection;

// An ordered map from a signed 32-bit key to a record the registry owns.
// Records are released when the registry is destroyed, and a record displaced
// by a later one under the same key is released at once (no pointer to it is
// handed out, so nothing else can still hold it).
// Only the store uses it, inside start and stop: the walk over m_map takes no
// lock, insertions take CriticalSection.
class XRefMap {
public:
    XRefMap() = default;
    ~XRefMap() = default;
    XRefMap(const XRefMap&) = delete;
    XRefMap& operator=(const XRefMap&) = delete;

    // Stores record under key and takes ownership of it; a record already
    // under key is replaced and released. A null record is not stored.
    void addPair(int32_t key, COrderInfo* record) EXCLUDES(CriticalSection);

    // Releases every record and leaves the registry empty. The adapter itself
    // never calls this (records live until unload); tests that run in one
    // process start from an empty registry with it.
    void releaseAll() EXCLUDES(CriticalSection);

    // Ascending signed key order, each key once.
    std::map<int32_t, std::unique_ptr<COrderInfo>> m_map;
};

// The process's registry, built when the library loads and destroyed when it
// unloads, releasing its records.
extern XRefMap gXRefMap;

#endif
