/*
 * Builds a front's settings in layers, each overwriting what the one before it set: the bundled
 * TOML, then the TOML files the address names, then the address's own query keys. TOML values are
 * turned into text first, so both sources pass through one table of keys with the same names and
 * ranges. An unknown key or a bad value throws, and no half-filled settings reach the caller.
 */
#include "simfront/settings.h"

#include "simfront/embedded_data.h"

#include <toml++/toml.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace simfront {
namespace {

constexpr const char* kScheme = "sim://";

// Both bounds are allowed. Text that std::stoi refuses or finds too large is caught here and ends
// in the same message as a number out of range.
int parseInt(const std::string& key, const std::string& text, int low, int high) {
    try {
        size_t used = 0;
        int value = std::stoi(text, &used);
        // std::stoi stops at the first character that is not a digit, so "12x" reads as 12 with
        // used = 2; comparing with the size of 3 refuses it.
        if (used == text.size() && value >= low && value <= high) return value;
    } catch (const std::exception&) {}
    throw std::invalid_argument("sim front setting " + key + "=" + text + ": expected a number from " +
                                std::to_string(low) + " to " + std::to_string(high));
}

bool parseBool(const std::string& key, const std::string& text) {
    if (text == "1" || text == "true" || text == "on") return true;
    if (text == "0" || text == "false" || text == "off") return false;
    throw std::invalid_argument("sim front setting " + key + "=" + text + ": expected true or false");
}

// Applies one key; false when the key is unknown.
bool applySetting(Settings& s, const std::string& key, const std::string& value) {
    if (key == "front_id")
        s.frontId = parseInt(key, value, 1, 1000000);
    else if (key == "query_rate")
        s.queryRate = parseInt(key, value, 1, 1000);
    else if (key == "order_rate")
        s.orderRate = parseInt(key, value, 1, 100000);
    else if (key == "allow_modify")
        s.allowModify = parseBool(key, value);
    else if (key == "settlement_chunk")
        s.settlementChunk = parseInt(key, value, 16, 500);
    else if (key == "liquidity")
        s.liquidity = parseBool(key, value);
    else if (key == "spread_ticks")
        s.spreadTicks = parseInt(key, value, 1, 1000);
    else if (key == "liquidity_volume")
        s.liquidityVolume = parseInt(key, value, 1, 1000000);
    else if (key == "reconnect_ms")
        s.reconnectMs = parseInt(key, value, 1, 3600000);
    else if (key == "accounts")
        s.accountsFile = value;
    else if (key == "instruments")
        s.instrumentsFile = value;
    else if (key == "name")
        s.name = value;
    else if (key == "market")
        s.marketFile = value;
    else if (key == "market_speed")
        s.marketSpeed = parseInt(key, value, 1, 100000);
    else
        return false;
    return true;
}

// A float, date or array becomes empty text, which parseInt and parseBool refuse.
std::string nodeText(const toml::node& node) {
    if (node.is_boolean()) return *node.value<bool>() ? "true" : "false";
    if (node.is_integer()) return std::to_string(*node.value<int64_t>());
    if (node.is_string()) return *node.value<std::string>();
    return "";
}

// Keys of the file's [front] and [liquidity] tables; [liquidity] keys
// enabled and volume are the query's liquidity and liquidity_volume.
void applyToml(Settings& s, const std::string& text, const std::string& origin) {
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        throw std::invalid_argument(origin + ": " + std::string(error.description()));
    }
    // An absent table is skipped. The tables are applied in this order, so a setting given in two
    // of them keeps the later value.
    for (const char* section : {"front", "liquidity", "data"}) {
        const toml::table* table = root[section].as_table();
        if (!table) continue;
        for (const auto& [rawKey, node] : *table) {
            std::string key(rawKey.str());
            // The short names hold only inside [liquidity]: there "volume" becomes
            // "liquidity_volume", while other keys, such as spread_ticks, pass unchanged.
            if (std::string(section) == "liquidity")
                key = key == "enabled" ? "liquidity" : key == "volume" ? "liquidity_volume" : key;
            if (!applySetting(s, key, nodeText(node)))
                throw std::invalid_argument(origin + ": unknown setting " + std::string(section) + "." + key);
        }
    }
}

std::string decodePercent(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both hex digits must be present, or the '%' stays as it is: "a%20b" becomes "a b", but
        // "50%" is kept. A '+' is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string readTextFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, with no line-end translation on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Settings parseSimAddress(const std::string& address) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (address.rfind(kScheme, 0) != 0) throw std::invalid_argument("not a sim:// address: " + address);
    Settings settings;
    applyToml(settings, kBundledFrontToml, "bundled front settings");
    std::string rest = address.substr(std::string(kScheme).size());
    size_t query = rest.find('?');
    // Settings are read only after the '?'; an address without one gets the bundled defaults.
    std::string pairs = query == std::string::npos ? "" : rest.substr(query + 1);
    std::istringstream in(pairs);
    std::string pair;
    std::vector<std::pair<std::string, std::string>> given;
    while (std::getline(in, pair, '&')) {
        // Skips the gaps that a doubled or leading '&' leaves.
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        if (eq == std::string::npos) throw std::invalid_argument("sim front setting without a value: " + pair);
        // Pairs are split before decoding, so a value may carry an encoded '&' as %26. Only the
        // first '=' divides, so further ones belong to the value; the key is not decoded.
        given.emplace_back(pair.substr(0, eq), decodePercent(pair.substr(eq + 1)));
    }
    // Config files go first wherever they stand in the address, so that "spread_ticks=3&config=f"
    // still ends with 3. Several files apply from left to right.
    for (const auto& [key, value] : given) {
        if (key == "config") applyToml(settings, readTextFile(value), value);
    }
    // A key given twice keeps its last value. "config" must be passed over here, as applySetting
    // does not know it.
    for (const auto& [key, value] : given) {
        if (key != "config" && !applySetting(settings, key, value))
            throw std::invalid_argument("unknown sim front setting: " + key);
    }
    return settings;
}

}  // namespace simfront
