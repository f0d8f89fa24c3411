#include "simfront/market_index.h"

#include "simfront/market.h"

#include <bit>
#include <cstring>

namespace simfront {
namespace {

// FNV-1a: instrument ids are a few letters and digits.
std::size_t hashOf(std::string_view id) {
    uint64_t h = 14695981039346656037ULL;
    for (char c : id) h = (h ^ uint8_t(c)) * 1099511628211ULL;
    return std::size_t(h ^ (h >> 29));
}

// The id's bytes, then the key's NUL; a NUL in the id would end the key
// before the id does.
bool hasId(const Market& market, std::string_view id) {
    const auto& key = market.instrument->record.InstrumentID;
    if (id.size() >= sizeof key || key[id.size()] != '\0') return false;
    return id.empty() || (std::memcmp(key, id.data(), id.size()) == 0 && !std::memchr(id.data(), '\0', id.size()));
}

}  // namespace

void MarketIndex::build(const std::vector<Market*>& markets) {
    std::size_t size = std::bit_ceil(2 * markets.size() + 2);
    slots_.assign(size, nullptr);
    mask_ = size - 1;
    for (Market* market : markets) {
        std::string_view id = market->instrument->id();
        std::size_t at = hashOf(id) & mask_;
        while (slots_[at] && !hasId(*slots_[at], id)) at = (at + 1) & mask_;
        if (!slots_[at]) slots_[at] = market;
    }
}

Market* MarketIndex::find(std::string_view instrumentId) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t at = hashOf(instrumentId) & mask_;; at = (at + 1) & mask_) {
        Market* market = slots_[at];
        if (!market || hasId(*market, instrumentId)) return market;
    }
}

}  // namespace simfront
