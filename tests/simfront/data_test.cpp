// The bundled data: instruments across the four exchanges with real code
// shapes, GBK names and consistent figures; the demo accounts.
#include "simfront/accounts_file.h"
#include "simfront/embedded_data.h"
#include "simfront/instrument.h"

#include <gtest/gtest.h>

#include <cctype>

#include <cstring>
#include <map>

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
