#include "orders/XRefMap.h"

// Defined before gXRefMap so that it outlives the registry.
Mutex CriticalSection;
XRefMap gXRefMap;

void XRefMap::addPair(int32_t key, COrderInfo* record) {
    std::unique_ptr<COrderInfo> owned(record);
    if (!owned) return;
    std::unique_ptr<COrderInfo> displaced;
    {
        MutexLock lock(CriticalSection);
        std::unique_ptr<COrderInfo>& slot = m_map[key];
        displaced = std::move(slot);
        slot = std::move(owned);
    }
    // displaced is released here, outside the lock.
}

void XRefMap::releaseAll() {
    std::map<int32_t, std::unique_ptr<COrderInfo>> released;
    {
        MutexLock lock(CriticalSection);
        released.swap(m_map);
    }
}
