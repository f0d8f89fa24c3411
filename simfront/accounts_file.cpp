/*
 * Turns the accounts' TOML text into a broker and its investor seeds with their opening positions.
 * parseAccounts hands each investor table to investorSeed, which hands each position table to
 * seedPosition. A missing required text or a failed check throws out of the whole parse, so no
 * partial data is returned.
 */
#include "simfront/accounts_file.h"

#include <toml++/toml.h>

#include <stdexcept>

namespace simfront {
namespace {

std::string requiredText(const toml::table& table, const char* key, const std::string& where) {
    // A value of another type, such as an unquoted number, gives no string and is reported as
    // missing too.
    std::optional<std::string> value = table[key].value<std::string>();
    if (!value || value->empty()) throw std::runtime_error(where + ": missing " + key);
    return *value;
}

SeedPosition seedPosition(const toml::table& table, const std::string& where) {
    SeedPosition seed;
    seed.instrument = requiredText(table, "instrument", where);
    std::string direction = requiredText(table, "direction", where);
    if (direction != "long" && direction != "short")
        throw std::runtime_error(where + ": direction must be long or short");
    seed.direction = direction == "long" ? '2' : '3';
    // A missing volume or price reads as 0 and so fails the check below.
    seed.volume = int(table["volume"].value_or(int64_t(0)));
    seed.price = table["price"].value_or(0.0);
    if (seed.volume <= 0 || seed.price <= 0) throw std::runtime_error(where + ": volume and price must be positive");
    return seed;
}

InvestorSeed investorSeed(const toml::table& table, size_t index) {
    // Until the id is read, errors name the place in the array: index 0 is "investor 1".
    std::string where = "investor " + std::to_string(index + 1);
    InvestorSeed seed;
    seed.id = requiredText(table, "id", where);
    where = "investor " + seed.id;
    seed.password = requiredText(table, "password", where);
    seed.appId = table["app_id"].value_or(std::string());
    seed.authCode = table["auth_code"].value_or(std::string());
    // Both or neither may be set; the two sides differ when just one is empty.
    if (seed.appId.empty() != seed.authCode.empty())
        throw std::runtime_error(where + ": app_id and auth_code go together");
    seed.funds = table["funds"].value_or(0.0);
    if (const toml::array* positions = table["positions"].as_array()) {
        for (const toml::node& node : *positions) {
            if (const toml::table* position = node.as_table()) seed.positions.push_back(seedPosition(*position, where));
        }
    }
    return seed;
}

}  // namespace

AccountsData parseAccounts(const std::string& tomlText) {
    toml::table root;
    try {
        root = toml::parse(tomlText);
    } catch (const toml::parse_error& error) {
        throw std::runtime_error("accounts: " + std::string(error.description()));
    }
    AccountsData data;
    data.broker = requiredText(root, "broker", "accounts");
    if (const toml::array* investors = root["investors"].as_array()) {
        for (size_t i = 0; i < investors->size(); ++i) {
            // Entries that are not tables are skipped but still counted in i.
            if (const toml::table* investor = investors->get(i)->as_table())
                data.investors.push_back(investorSeed(*investor, i));
        }
    }
    // Also reached when the investors key is absent or not an array.
    if (data.investors.empty()) throw std::runtime_error("accounts: no investors");
    return data;
}

}  // namespace simfront
