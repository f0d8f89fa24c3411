#include "refdata/code_map.h"

#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "refdata/host_code.h"

namespace {

// Keys are views of the record's own qbCode and instrumentID: records never
// move until releaseCodeMap(), so the views stay valid as long as the entries.
// std::less<> lets a lookup compare a string_view key without building a string.
using CodeIndex = std::map<std::string_view, const CodeBean*, std::less<>>;

// The front's thread stores instrument answers while host threads look codes
// up: lookups share the lock, stores and the release take it alone.
std::shared_mutex codeMapMutex;
CodeIndex qbToUpperMap;                             // by qbCode; guarded by codeMapMutex
CodeIndex UpperToQbMap;                             // by instrumentID; guarded by codeMapMutex
std::vector<std::unique_ptr<CodeBean>> codeBeans;  // owns every stored record; guarded by codeMapMutex

const CodeBean* findIn(const CodeIndex& index, std::string_view key) {
    std::shared_lock<std::shared_mutex> lock(codeMapMutex);
    auto it = index.find(key);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace

int makeCodeMap(const CThostFtdcInstrumentField* instrument) {
    if (instrument == nullptr) return 0;
    auto bean = std::make_unique<CodeBean>();
    if (!formCodeBean(*instrument, *bean)) return 0;

    std::unique_lock<std::shared_mutex> lock(codeMapMutex);
    const bool byHostCode = qbToUpperMap.try_emplace(std::string_view(bean->qbCode), bean.get()).second;
    const bool byInstrument = UpperToQbMap.try_emplace(std::string_view(bean->instrumentID), bean.get()).second;
    // A record that got into neither map is discarded here, with bean.
    if (byHostCode || byInstrument) codeBeans.push_back(std::move(bean));
    return 0;
}

const CodeBean* findByHostCode(std::string_view qbCode) { return findIn(qbToUpperMap, qbCode); }

const CodeBean* findByInstrument(std::string_view instrumentID) { return findIn(UpperToQbMap, instrumentID); }

void releaseCodeMap() {
    std::unique_lock<std::shared_mutex> lock(codeMapMutex);
    // Entries first: their keys point into the records.
    qbToUpperMap.clear();
    UpperToQbMap.clear();
    codeBeans.clear();
}
