#include "refdata/code_map.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/annotated_mutex.h"
#include "refdata/host_code.h"

namespace {

// A 64-bit mix of a short key, eight bytes at a time.
uint64_t hashKey(std::string_view key) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
    const char* p = key.data();
    std::size_t n = key.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    uint64_t tail = 0;
    for (std::size_t i = 0; i < n; ++i) tail |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    h = (h ^ tail) * 0x94D049BB133111EBull;
    return h ^ (h >> 29);
}

// The records by one of their own text fields: open addressing with linear
// probing in a power-of-two table, at most half full. A slot holds the record,
// its key's hash and length; the key's bytes are read from the record, which
// never moves until clear(). Insert-only: the first record under a key stays.
// Not synchronised; the caller's lock guards it.
template <std::size_t N, char (CodeBean::*Key)[N]>
class CodeIndex {
public:
    const CodeBean* find(std::string_view key) const {
        if (slots_.empty()) return nullptr;
        const uint64_t h = hashKey(key);
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.bean == nullptr) return nullptr;
            if (holds(s, static_cast<uint32_t>(h), key)) return s.bean;
        }
    }
    // False, storing nothing, when key already has its record.
    bool insert(const CodeBean* bean) {
        if (2 * (count_ + 1) > slots_.size()) grow();
        const std::string_view key = keyOf(*bean);
        const uint64_t h = hashKey(key);
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (holds(s, static_cast<uint32_t>(h), key)) return false;
            if (s.bean != nullptr) continue;
            s = Slot{bean, static_cast<uint32_t>(h), static_cast<uint32_t>(key.size())};
            ++count_;
            return true;
        }
    }
    void clear() {
        std::vector<Slot>().swap(slots_);
        mask_ = 0;
        count_ = 0;
    }

private:
    struct Slot {
        const CodeBean* bean = nullptr;
        uint32_t hash = 0;
        uint32_t length = 0;
    };

    static std::string_view keyOf(const CodeBean& bean) { return std::string_view(bean.*Key, strnlen(bean.*Key, N)); }
    static bool holds(const Slot& s, uint32_t hash, std::string_view key) {
        return s.bean != nullptr && s.hash == hash && s.length == key.size() &&
               std::memcmp(s.bean->*Key, key.data(), key.size()) == 0;
    }
    void grow() {
        std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.bean == nullptr) continue;
            std::size_t i = hashKey(keyOf(*s.bean)) & mask_;
            while (slots_[i].bean != nullptr) i = (i + 1) & mask_;
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

// The front's thread stores instrument answers while host threads look codes
// up: lookups share the lock, stores and the release take it alone. Second in
// the adapter's lock order (session/NUVTradeAdapter.h): a request may look a
// code up while it holds the adapter's API lock, and nothing is taken under
// this one.
SharedMutex codeMapMutex;
CodeIndex<sizeof CodeBean::qbCode, &CodeBean::qbCode> qbToUpperMap GUARDED_BY(codeMapMutex);
CodeIndex<sizeof CodeBean::instrumentID, &CodeBean::instrumentID> UpperToQbMap GUARDED_BY(codeMapMutex);
// Owns every stored record.
std::vector<std::unique_ptr<CodeBean>> codeBeans GUARDED_BY(codeMapMutex);

}  // namespace

int makeCodeMap(const CThostFtdcInstrumentField* instrument) {
    if (instrument == nullptr) return 0;
    auto bean = std::make_unique<CodeBean>();
    if (!formCodeBean(*instrument, *bean)) return 0;

    WriterLock lock(codeMapMutex);
    const bool byHostCode = qbToUpperMap.insert(bean.get());
    const bool byInstrument = UpperToQbMap.insert(bean.get());
    // A record that got into neither map is discarded here, with bean.
    if (byHostCode || byInstrument) codeBeans.push_back(std::move(bean));
    return 0;
}

const CodeBean* findByHostCode(std::string_view qbCode) {
    ReaderLock lock(codeMapMutex);
    return qbToUpperMap.find(qbCode);
}

const CodeBean* findByInstrument(std::string_view instrumentID) {
    ReaderLock lock(codeMapMutex);
    return UpperToQbMap.find(instrumentID);
}

namespace {

// One text field of a record found under the lock, copied while it is held.
template <std::size_t N>
std::size_t copyField(const CodeBean* bean, const char (&text)[N], char* out, std::size_t size) {
    if (bean == nullptr) return kNotMapped;
    const std::size_t length = ::strnlen(text, N);
    if (length >= size) return kNotMapped;
    std::memcpy(out, text, length);
    std::memset(out + length, 0, size - length);
    return length;
}

// One text field of the record mapped for qbCode, copied under the lock.
template <std::size_t N>
std::size_t copyFieldOf(std::string_view qbCode, char (CodeBean::*field)[N], char* out, std::size_t size) {
    ReaderLock lock(codeMapMutex);
    const CodeBean* bean = qbToUpperMap.find(qbCode);
    return bean == nullptr ? kNotMapped : copyField(bean, bean->*field, out, size);
}

}  // namespace

std::size_t copyInstrumentOf(std::string_view qbCode, char* out, std::size_t size) {
    return copyFieldOf(qbCode, &CodeBean::instrumentID, out, size);
}

std::size_t copyExchangeOf(std::string_view qbCode, char* out, std::size_t size) {
    return copyFieldOf(qbCode, &CodeBean::exchangeID, out, size);
}

void copyInstrumentAndExchangeOf(std::string_view qbCode, char* instrument, std::size_t instrumentSize, char* exchange,
                                 std::size_t exchangeSize) {
    ReaderLock lock(codeMapMutex);
    const CodeBean* bean = qbToUpperMap.find(qbCode);
    if (bean == nullptr) return;
    copyField(bean, bean->instrumentID, instrument, instrumentSize);
    copyField(bean, bean->exchangeID, exchange, exchangeSize);
}

void releaseCodeMap() {
    WriterLock lock(codeMapMutex);
    // Entries first: their keys point into the records.
    qbToUpperMap.clear();
    UpperToQbMap.clear();
    codeBeans.clear();
}
