// The markets' index by instrument id must find what a lookup in the map of
// markets by id finds, for ids that are there, ids that are not, and ids that
// are another's beginning or go on past it.
#include "simfront/market.h"
#include "simfront/market_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<simfront::Instrument> instrumentsNamed(const std::vector<std::string>& ids) {
    std::vector<simfront::Instrument> instruments(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        std::strncpy(instruments[i].record.InstrumentID, ids[i].c_str(), sizeof instruments[i].record.InstrumentID - 1);
    return instruments;
}

TEST(MarketIndex, FindsWhatTheMapOfMarketsFinds) {
    std::vector<std::string> ids = {"cu1405", "cu1406", "IF1406", "SR405",
                                    "ag",     "a1405",  "al1405", std::string(30, 'x')};
    for (int i = 0; i < 200; ++i) ids.push_back("rb" + std::to_string(2000 + i));  // many: probes wrap
    std::vector<simfront::Instrument> instruments = instrumentsNamed(ids);
    std::map<std::string, simfront::Market> markets;
    for (const simfront::Instrument& instrument : instruments) markets[instrument.id()].instrument = &instrument;
    std::vector<simfront::Market*> all;
    for (auto& [id, market] : markets) all.push_back(&market);
    simfront::MarketIndex index;
    index.build(all);

    // Every id, each of its beginnings (many are the beginning of a hundred
    // ids: "rb20"), and each one a character longer.
    std::vector<std::string> asked;
    for (const std::string& id : ids)
        for (std::size_t length = 0; length <= id.size(); ++length) asked.push_back(id.substr(0, length));
    for (const std::string& id : ids) asked.push_back(id + "0");
    const char* others[] = {"",       "cu",     "cu140",  "cu14050", "cu1405 ", " cu1405",
                            "CU1405", "rb1999", "rb2200", "a",       "ag1",     "al"};
    for (const char* other : others) asked.push_back(other);
    asked.push_back(std::string(31, 'x'));
    asked.push_back(std::string(29, 'x'));
    asked.push_back(std::string("cu1405\0", 7));
    for (const std::string& id : asked) {
        auto found = markets.find(id);
        simfront::Market* expected = found == markets.end() ? nullptr : &found->second;
        EXPECT_EQ(index.find(id), expected) << "'" << id << "'";
    }
}

TEST(MarketIndex, AnEmptyIndexFindsNothing) {
    simfront::MarketIndex index;
    EXPECT_EQ(index.find("cu1405"), nullptr);
    index.build({});
    EXPECT_EQ(index.find("cu1405"), nullptr);
    EXPECT_EQ(index.find(""), nullptr);
}

TEST(MarketIndex, AnIdGivenTwiceFindsTheFirstMarket) {
    std::vector<simfront::Instrument> instruments = instrumentsNamed({"cu1405", "cu1405"});
    simfront::Market first, second;
    first.instrument = &instruments[0];
    second.instrument = &instruments[1];
    simfront::MarketIndex index;
    index.build({&first, &second});
    EXPECT_EQ(index.find("cu1405"), &first);
}

}  // namespace
