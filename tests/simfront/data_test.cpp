// The bundled data: instruments across the four exchanges with real code
// shapes, GBK names and consistent figures; the demo accounts.
#include "simfront/accounts_file.h"
#include "base/system_gbk.h"
#include "simfront/gbk.h"
#include "simfront/embedded_data.h"
#include "simfront/instrument.h"

#include <gtest/gtest.h>

#include <cctype>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// Parses the instruments and accounts compiled into the program and checks them as a whole, then
// feeds small broken texts to the same parsers. Each test parses afresh, so no state passes
// between them. Lookups by code scan the parsed list and return a pointer into the caller's
// vector, null when the code is absent, which stays valid only while that vector is alive and
// unchanged. The error tests count a normal return as a failure and search the exception's message
// for what it must or must not contain.
const simfront::Instrument* byId(const std::vector<simfront::Instrument>& all, const std::string& id) {
    for (const auto& i : all)
        if (id == i.id()) return &i;
    return nullptr;
}

TEST(BundledData, HoldsAboutAHundredInstrumentsOnFourExchanges) {
    auto all = simfront::parseInstruments(simfront::kBundledInstrumentsCsv);
    EXPECT_GE(all.size(), 95u);
    EXPECT_LE(all.size(), 120u);
    std::map<std::string, int> perExchange;
    for (const auto& i : all) ++perExchange[i.exchange()];
    EXPECT_EQ(perExchange.size(), 4u);
    // Indexing a missing exchange inserts it with a count of zero, which then fails the minimum of
    // 10. The map's size has to be checked before this loop, because such an insertion would
    // change it.
    for (const char* exchange : {"SHFE", "DCE", "CZCE", "CFFEX"}) EXPECT_GE(perExchange[exchange], 10) << exchange;
}

TEST(BundledData, CodesHaveEachExchangesShape) {
    static const struct {
        const char *id, *exchange;
        char productClass;
    } cases[] = {
        {"cu2501", "SHFE", '1'}, {"m2505", "DCE", '1'},    {"SR405", nullptr, '1'},      {"SR505", "CZCE", '1'},
        {"TA501", "CZCE", '1'},  {"IF2503", "CFFEX", '1'}, {"m2505-C-3000", "DCE", '2'}, {"SR505C6000", "CZCE", '2'},
    };
    auto all = simfront::parseInstruments(simfront::kBundledInstrumentsCsv);
    for (const auto& c : cases) {
        const auto* i = byId(all, c.id);
        // A null exchange marks a code that must be absent; skipping the rest keeps the null
        // results from being dereferenced.
        if (!c.exchange) {
            EXPECT_EQ(i, nullptr) << c.id << " is not in the bundled set";
            continue;
        }
        // Ends the test here on a missing code, since the next checks read through the pointer.
        ASSERT_NE(i, nullptr) << c.id;
        EXPECT_STREQ(i->exchange(), c.exchange);
        EXPECT_EQ(i->record.ProductClass, c.productClass) << c.id;
    }
    // Futures codes: CZCE two capitals and a three-digit year-month (SR505),
    // the others one or two letters and four digits (cu2501, IF2503).
    auto lettersThenDigits = [](const std::string& id, size_t minLetters, size_t maxLetters, size_t digits,
                                bool upper) {
        // Counts the leading letters; the whole length must then be exactly n plus the digits.
        // SR505 gives n = 2 and 2 + 3 = 5, so it passes. With upper set, a lowercase letter ends
        // the run, so a code starting with one gives n = 0 and fails the minimum.
        size_t n = 0;
        while (n < id.size() && std::isalpha(static_cast<unsigned char>(id[n])) &&
               (!upper || std::isupper(static_cast<unsigned char>(id[n]))))
            ++n;
        if (n < minLetters || n > maxLetters || id.size() != n + digits) return false;
        for (size_t k = n; k < id.size(); ++k)
            if (!std::isdigit(static_cast<unsigned char>(id[k]))) return false;
        return true;
    };
    for (const auto& i : all) {
        // Other product classes are skipped, as an option code such as m2505-C-3000 fits neither
        // shape.
        if (i.record.ProductClass != '1') continue;
        const bool czce = std::string(i.exchange()) == "CZCE";
        EXPECT_TRUE(czce ? lettersThenDigits(i.id(), 2, 2, 3, true) : lettersThenDigits(i.id(), 1, 2, 4, false))
            << i.id();
    }
}

TEST(BundledData, FiguresAreConsistent) {
    for (const auto& i : simfront::parseInstruments(simfront::kBundledInstrumentsCsv)) {
        const auto& r = i.record;
        EXPECT_GT(r.PriceTick, 0) << i.id();
        EXPECT_GT(r.VolumeMultiple, 0) << i.id();
        EXPECT_TRUE(simfront::onTick(i.referencePrice, r.PriceTick)) << i.id();
        EXPECT_TRUE(simfront::onTick(i.upperLimit, r.PriceTick)) << i.id();
        EXPECT_TRUE(simfront::onTick(i.lowerLimit, r.PriceTick)) << i.id();
        EXPECT_LT(i.lowerLimit, i.referencePrice) << i.id();
        EXPECT_GT(i.upperLimit, i.referencePrice) << i.id();
        EXPECT_GT(r.LongMarginRatio, 0) << i.id();
        // The strings make this a comparison of text and not of array addresses. Text order equals
        // date order for year-first dates of equal width.
        EXPECT_LT(std::string(r.OpenDate), std::string(r.ExpireDate)) << i.id();
        EXPECT_EQ(std::strlen(r.ExpireDate), 8u) << i.id();
    }
}

TEST(BundledData, NamesAreGbk) {
    auto all = simfront::parseInstruments(simfront::kBundledInstrumentsCsv);
    // 铜2501 in GBK: two bytes for the character, then the digits.
    EXPECT_EQ(std::string(byId(all, "cu2501")->record.InstrumentName),
              "\xcd\xad"
              "2501");
    // The literal is split because a hex escape takes in every hex digit that follows, so the
    // year-month would otherwise run into the last byte. The lookup is dereferenced unchecked, so
    // the code must stay in the bundled set.
    EXPECT_EQ(std::string(byId(all, "m2505")->record.InstrumentName),
              "\xb6\xb9\xc6\xc9"
              "2505");  // 豆粕
}

// Every character of the names the front ships, in the GBK form iconv gives
// it: the same on every platform (code page 936 on Windows), both ways.
TEST(BundledData, EveryCharacterOfTheNamesHasOneGbkFormOnEveryPlatform) {
    // The characters in code point order, then their GBK forms in that order.
    static const char kCharacters[] =
        "\xe4\xb8\x8a\xe4\xb8\x8d\xe4\xb8\x99\xe4\xb8\xad\xe4\xb9\x99\xe4\xba\x8c"
        "\xe5\x80\xba\xe5\x8d\xb7\xe5\x8f\xb7\xe5\x9b\xbd\xe5\xa4\xa7\xe5\xa4\xa9"
        "\xe5\xb0\xbf\xe5\xb9\xb4\xe6\x8c\x87\xe6\x96\x99\xe6\x9c\x9f\xe6\x9d\xbf"
        "\xe6\x9e\x9c\xe6\xa3\x89\xe6\xa3\x95\xe6\xa6\x88\xe6\xa9\xa1\xe6\xb0\xaf"
        "\xe6\xb2\xa5\xe6\xb2\xaa\xe6\xb2\xb9\xe6\xb5\x86\xe6\xb7\x80\xe6\xb7\xb1"
        "\xe7\x82\xad\xe7\x83\xad\xe7\x83\xaf\xe7\x84\xa6\xe7\x84\xb6\xe7\x85\xa4"
        "\xe7\x87\x83\xe7\x8c\xaa\xe7\x8e\x89\xe7\x8e\xbb\xe7\x92\x83\xe7\x94\x9f"
        "\xe7\x94\xb2\xe7\x99\xbd\xe7\x9f\xad\xe7\x9f\xb3\xe7\x9f\xbf\xe7\xa2\xb1"
        "\xe7\xb1\xb3\xe7\xb1\xbd\xe7\xb2\x89\xe7\xb2\x95\xe7\xb3\x96\xe7\xb4\xa0"
        "\xe7\xba\xa4\xe7\xba\xaf\xe7\xba\xb8\xe7\xba\xb9\xe8\x81\x9a\xe8\x82\xa1"
        "\xe8\x83\xb6\xe8\x8a\xb1\xe8\x8b\xb9\xe8\x8f\x9c\xe8\x9b\x8b\xe8\x9e\xba"
        "\xe8\xaf\x81\xe8\xb1\x86\xe8\xbd\xa7\xe9\x86\x87\xe9\x87\x91\xe9\x92\xa2"
        "\xe9\x93\x81\xe9\x93\x85\xe9\x93\x9c\xe9\x93\x9d\xe9\x93\xb6\xe9\x94\x88"
        "\xe9\x94\x8c\xe9\x94\xa1\xe9\x95\x8d\xe9\x9d\x92\xe9\xb8\xa1\xe9\xbb\x84";
    static const char kGbk[] =
        "\xc9\xcf\xb2\xbb\xb1\xfb\xd6\xd0\xd2\xd2\xb6\xfe\xd5\xae\xbe\xed"
        "\xba\xc5\xb9\xfa\xb4\xf3\xcc\xec\xc4\xf2\xc4\xea\xd6\xb8\xc1\xcf"
        "\xc6\xda\xb0\xe5\xb9\xfb\xc3\xde\xd7\xd8\xe9\xb5\xcf\xf0\xc2\xc8"
        "\xc1\xa4\xbb\xa6\xd3\xcd\xbd\xac\xb5\xed\xc9\xee\xcc\xbf\xc8\xc8"
        "\xcf\xa9\xbd\xb9\xc8\xbb\xc3\xba\xc8\xbc\xd6\xed\xd3\xf1\xb2\xa3"
        "\xc1\xa7\xc9\xfa\xbc\xd7\xb0\xd7\xb6\xcc\xca\xaf\xbf\xf3\xbc\xee"
        "\xc3\xd7\xd7\xd1\xb7\xdb\xc6\xc9\xcc\xc7\xcb\xd8\xcf\xcb\xb4\xbf"
        "\xd6\xbd\xce\xc6\xbe\xdb\xb9\xc9\xbd\xba\xbb\xa8\xc6\xbb\xb2\xcb"
        "\xb5\xb0\xc2\xdd\xd6\xa4\xb6\xb9\xd4\xfe\xb4\xbc\xbd\xf0\xb8\xd6"
        "\xcc\xfa\xc7\xa6\xcd\xad\xc2\xc1\xd2\xf8\xd0\xe2\xd0\xbf\xce\xfd"
        "\xc4\xf8\xc7\xe0\xbc\xa6\xbb\xc6";
    std::set<std::string> found;
    const std::string csv = simfront::kBundledInstrumentsCsv;
    for (std::size_t at = 0; at < csv.size();) {
        const auto lead = static_cast<unsigned char>(csv[at]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (n > 1) found.insert(csv.substr(at, n));
        at += n;
    }
    std::string characters;
    for (const std::string& c : found) characters += c;  // UTF-8 orders as code points do
    ASSERT_EQ(kCharacters, characters) << "the names' characters changed: update the table";
    const std::string gbk = simfront::utf8ToGbk(characters);
    EXPECT_EQ(std::string(kGbk, sizeof kGbk - 1), gbk);
    std::string back(gbk.size() * 3, '\0');
    char* dst = back.data();
    std::size_t left = back.size();
    ASSERT_TRUE(systemgbk::toUtf8(gbk, dst, left));
    back.resize(back.size() - left);
    EXPECT_EQ(characters, back);
}

TEST(BundledData, AccountsNameTheBrokerAndItsInvestors) {
    auto accounts = simfront::parseAccounts(simfront::kBundledAccountsToml);
    EXPECT_EQ(accounts.broker, "9999");
    ASSERT_GE(accounts.investors.size(), 3u);
    for (const auto& investor : accounts.investors) {
        EXPECT_FALSE(investor.password.empty()) << investor.id;
        EXPECT_GT(investor.funds, 0) << investor.id;
    }
}

TEST(DataFiles, ABadRowIsReportedWithItsLine) {
    static const struct {
        const char *text, *message;
    } errors[] = {
        {"exchange,instrument\nSHFE\n", "line 2"},
        {"# comment\nexchange,instrument,name\nSHFE,cu2501,x\n", "no column"},
    };
    for (const auto& e : errors) {
        try {
            simfront::parseInstruments(e.text);
            ADD_FAILURE() << "accepted: " << e.text;
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(e.message), std::string::npos) << error.what();
        }
    }
}

TEST(DataFiles, AnAccountsErrorNeverShowsAPassword) {
    const char* text =
        "broker = \"9999\"\n[[investors]]\nid = \"1\"\npassword = \"s3cret\"\n"
        "[[investors.positions]]\ninstrument = \"cu2501\"\ndirection = \"sideways\"\n";
    try {
        simfront::parseAccounts(text);
        ADD_FAILURE() << "accepted a bad direction";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()).find("s3cret"), std::string::npos) << error.what();
        // Requiring the field's name shows that the error is about the direction, and not some
        // other one that would leave the password out anyway.
        EXPECT_NE(std::string(error.what()).find("direction"), std::string::npos) << error.what();
    }
}

}  // namespace
