#include "simfront/market_index.h"

#include "simfront/market.h"

#include <bit>
#include <cstring>

namespace simfront {
namespace {

// FNV-1a: instrument ids are a few letters and digits. False for an id
// with a NUL, which no instrument's id holds (its field ends there).
bool hashOf(std::string_view id, std::size_t& hash) {
    uint64_t h = 14695981039346656037ULL;
    for (char c : id) {
        if (c == '\0') return false;
        h = (h ^ uint8_t(c)) * 1099511628211ULL;
    }
    hash = std::size_t(h ^ (h >> 29));
    return true;
}

// The id's bytes, then the key's NUL (the id holds none).
bool hasId(const Market& market, std::string_view id) {
    const auto& key = market.instrument->record.InstrumentID;
    if (id.size() >= sizeof key || key[id.size()] != '\0') return false;
    return id.empty() || std::memcmp(key, id.data(), id.size()) == 0;
}

}  // namespace

void MarketIndex::build(const std::vector<Market*>& markets) {
    std::size_t size = std::bit_ceil(2 * markets.size() + 2);
    slots_.assign(size, nullptr);
    mask_ = size - 1;
    for (Market* market : markets) {
        std::string_view id = market->instrument->id();
        std::size_t hash = 0;
        hashOf(id, hash);
        std::size_t at = hash & mask_;
        while (slots_[at] && !hasId(*slots_[at], id)) at = (at + 1) & mask_;
        if (!slots_[at]) slots_[at] = market;
    }
}

Market* MarketIndex::find(std::string_view instrumentId) const {
    std::size_t hash = 0;
    if (slots_.empty() || !hashOf(instrumentId, hash)) return nullptr;
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
        Market* market = slots_[at];
        if (!market || hasId(*market, instrumentId)) return market;
    }
}

}  // namespace simfront
