// The host code rule and the two maps: worked results, codes left unmapped,
// first record wins, lookups by view, release.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/record_field.h"
#include "refdata/code_map.h"
#include "support/records.h"

namespace {

// Feeds instrument records to makeCodeMap and checks what findByInstrument and findByHostCode
// return afterwards. makeCodeMap is expected to return 0 for mapped and unmapped instruments
// alike, so only the lookups tell whether a record was stored. The maps keep their contents
// between calls, which is why the fixture releases them after each test. Within one test an
// earlier record can therefore decide the fate of a later one.
void map(const char* exchange, const char* code) {
    const CThostFtdcInstrumentField record = testsupport::instrumentRecord(exchange, code);
    EXPECT_EQ(0, makeCodeMap(&record));
}

class CodeMapTest : public ::testing::Test {
protected:
    void TearDown() override { releaseCodeMap(); }
};

TEST_F(CodeMapTest, WorkedResults) {
    static const struct {
        const char* exchange;
        const char* code;
        // The code without its delivery digits: four characters are cut when the fourth from the
        // end is a digit (cu1405 gives cu), otherwise three (SR405 gives SR).
        const char* productID;
        // The exchange's prefix before productID: SQ- for SHFE, DS- for DCE, ZJ- for CFFEX, ZS-
        // for CZCE.
        const char* qbProductID;
        // The prefix before the whole code, with a decade digit inserted when only three
        // characters were cut. That digit is 1 when the year digit is 3 or above and 2 below it:
        // SR405 becomes ZS-SR1405, SR201 becomes ZS-SR2201. SR405C5000 has a digit fourth from the
        // end, so nothing is inserted.
        const char* qbCode;
    } cases[] = {
        {"SHFE", "cu1405", "cu", "SQ-cu", "SQ-cu1405"},
        {"DCE", "m1405", "m", "DS-m", "DS-m1405"},
        {"CFFEX", "IF1405", "IF", "ZJ-IF", "ZJ-IF1405"},
        {"CZCE", "SR405", "SR", "ZS-SR", "ZS-SR1405"},
        {"CZCE", "TA301", "TA", "ZS-TA", "ZS-TA1301"},
        {"CZCE", "SR201", "SR", "ZS-SR", "ZS-SR2201"},
        {"CZCE", "SR405C5000", "SR405C", "ZS-SR405C", "ZS-SR405C5000"},
        {"DCE", "m1405-C-3000", "m1405-C-", "DS-m1405-C-", "DS-m1405-C-3000"},
        // Decade digit at its edges: byte values 0x33 to 0x7F give '1'.
        {"CZCE", "ab~01", "ab", "ZS-ab", "ZS-ab1~01"},
        {"CZCE", "ab201", "ab", "ZS-ab", "ZS-ab2201"},
        {"CZCE",
         "ab\x7f"
         "01",
         "ab", "ZS-ab",
         "ZS-ab1\x7f"
         "01"},
        {"CZCE",
         "ab\x80"
         "01",
         "ab", "ZS-ab",
         "ZS-ab2\x80"
         "01"},
        {"CZCE", "ab/01", "ab", "ZS-ab", "ZS-ab2/01"},
        // Shortest and longest codes.
        {"DCE", "a405", "a", "DS-a", "DS-a1405"},
        {"SHFE", "abcdefghijk1405", "abcdefghijk", "SQ-abcdefghijk", "SQ-abcdefghijk1405"},
        {"CZCE", "abcdefghijkl405", "abcdefghijkl", "ZS-abcdefghijkl", "ZS-abcdefghijkl1405"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The maps are not released between cases, so the instrument codes in the table must
        // differ; a repeated code would find the record of the earlier case.
        map(c.exchange, c.code);
        const CodeBean* bean = findByHostCode(c.qbCode);
        ASSERT_NE(nullptr, bean);
        // Comparing pointers, not contents, shows that both keys lead to the same record.
        EXPECT_EQ(bean, findByInstrument(c.code));
        EXPECT_STREQ(c.exchange, bean->exchangeID);
        EXPECT_STREQ(c.code, bean->instrumentID);
        EXPECT_STREQ(c.productID, bean->productID);
        EXPECT_STREQ(c.qbProductID, bean->qbProductID);
        EXPECT_STREQ(c.qbCode, bean->qbCode);
    }
}

TEST_F(CodeMapTest, RecordIsZeroFilledBehindEachText) {
    map("CZCE", "SR405");
    const CodeBean* bean = findByInstrument("SR405");
    ASSERT_NE(nullptr, bean);
    // Starts from all zero bytes, and the copies below leave out the terminating NUL. Comparing
    // the whole record then also covers the bytes behind each text, which a string comparison
    // would not reach.
    CodeBean expected{};
    std::memcpy(expected.exchangeID, "CZCE", 4);
    std::memcpy(expected.productID, "SR", 2);
    std::memcpy(expected.instrumentID, "SR405", 5);
    std::memcpy(expected.qbProductID, "ZS-SR", 5);
    std::memcpy(expected.qbCode, "ZS-SR1405", 9);
    EXPECT_EQ(0, std::memcmp(&expected, bean, sizeof expected));
}

TEST_F(CodeMapTest, InstrumentsWithoutHostCodeStayUnmapped) {
    static const struct {
        const char* exchange;
        const char* code;
    } cases[] = {
        {"INE", "sc1405"},    // exchange outside the prefix table
        {"shfe", "cu1405"},   // names match exactly, case counts
        {" SHFE", "cu1405"},  // and blanks count
        {"SHFE ", "cu1405"},
        {"", "cu1405"},
        {"SHFE", "405"},               // shorter than 4
        {"SHFE", "abcdefghijkl1405"},  // longer than 15
        {"SHFE", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exchange) + "," + c.code);
        map(c.exchange, c.code);
        EXPECT_EQ(nullptr, findByInstrument(c.code));
        // SQ- is the SHFE prefix, so for names such as shfe or " SHFE" this is the host code that
        // a looser match of the exchange name would have stored.
        EXPECT_EQ(nullptr, findByHostCode(std::string("SQ-") + c.code));
    }
}

TEST_F(CodeMapTest, FirstRecordKeepsEachKey) {
    map("SHFE", "ab1405");  // SQ-ab1405
    map("DCE", "ab1405");   // DS-ab1405: instrument key taken, host code free
    map("SHFE", "ab1405");  // both keys taken: discarded
    const CodeBean* first = findByInstrument("ab1405");
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("SQ-ab1405", first->qbCode);
    EXPECT_EQ(first, findByHostCode("SQ-ab1405"));
    const CodeBean* second = findByHostCode("DS-ab1405");
    ASSERT_NE(nullptr, second);
    // The second record hangs on its host code alone: looking up ab1405 as an instrument still
    // gives the SHFE record, while DS-ab1405 gives the DCE one.
    EXPECT_NE(first, second);
    EXPECT_STREQ("DCE", second->exchangeID);
    EXPECT_STREQ("ab1405", second->instrumentID);
}

TEST_F(CodeMapTest, LookupsCompareTheWholeViewExactly) {
    map("SHFE", "cu1405");
    const std::string text = "SQ-cu1405-and-more";
    // The view covers the nine characters SQ-cu1405 and is followed by more text, not by a NUL, so
    // the lookup has to respect the view's length. With eight characters it would be SQ-cu140,
    // which is no key.
    EXPECT_NE(nullptr, findByHostCode(std::string_view(text).substr(0, 9)));
    EXPECT_EQ(nullptr, findByHostCode(std::string_view(text).substr(0, 8)));
    EXPECT_EQ(nullptr, findByHostCode(text));
    EXPECT_EQ(nullptr, findByHostCode("sq-cu1405"));
    EXPECT_EQ(nullptr, findByInstrument("CU1405"));
    EXPECT_EQ(nullptr, findByHostCode(""));
    // A lookup creates nothing.
    EXPECT_EQ(nullptr, findByHostCode("SQ-zn1405"));
    // Asked twice on purpose: had the first miss inserted an empty entry, the second lookup could
    // find it.
    EXPECT_EQ(nullptr, findByHostCode("SQ-zn1405"));
}

TEST_F(CodeMapTest, NoRecordMapsNothing) {
    // A null record is accepted with the usual result 0, and no entry appears under the empty
    // keys.
    EXPECT_EQ(0, makeCodeMap(nullptr));
    EXPECT_EQ(nullptr, findByHostCode(""));
    EXPECT_EQ(nullptr, findByInstrument(""));
}

TEST_F(CodeMapTest, InstrumentCodeWithoutNulIsReadToItsWidth) {
    CThostFtdcInstrumentField record{};
    copyRecordField(record.ExchangeID, "CFFEX");
    std::memset(record.InstrumentID, 'x', sizeof record.InstrumentID);  // 31 bytes, no NUL: too long
    EXPECT_EQ(0, makeCodeMap(&record));
    // recordField bounds the text by the array, so the key looked up is all 31 characters.
    EXPECT_EQ(nullptr, findByInstrument(recordField(record.InstrumentID)));
    // IF1405 is a code that maps under CFFEX, so here the exchange field alone, filled to its last
    // byte and matching no known name, keeps it out.
    std::memset(record.ExchangeID, 'C', sizeof record.ExchangeID);  // no NUL either
    copyRecordField(record.InstrumentID, "IF1405");
    EXPECT_EQ(0, makeCodeMap(&record));
    EXPECT_EQ(nullptr, findByInstrument("IF1405"));
}

// An order's instrument and exchange are copied with one lookup: each field
// must come out as its own copy gives it, mapped or not, fitting or not, and
// the bytes of a field left untouched must stay as they were.
TEST_F(CodeMapTest, InstrumentAndExchangeTogetherAreCopiedAsEachAlone) {
    map("SHFE", "cu1405");
    map("CFFEX", "IF1405");
    map("DCE", "m1405-C-3000");
    const struct {
        const char* qbCode;
        // Sizes passed to the copy functions, which may be smaller than the real arrays. A text
        // needs room for its NUL: cu1405 fits in 7 but not in 6, CFFEX in 6 but not in 5, and
        // m1405-C-3000 would need 13, so 12 is too small while DCE fits in 4.
        std::size_t instrumentSize, exchangeSize;
    } cases[] = {
        {"SQ-cu1405", 31, 9}, {"ZJ-IF1405", 31, 9},       {"DS-m1405-C-3000", 31, 9}, {"SQ-zn1405", 31, 9},
        {"", 31, 9},          {"SQ-cu1405", 6, 9},                               // instrument does not fit
        {"SQ-cu1405", 7, 9},  {"ZJ-IF1405", 31, 5},       {"ZJ-IF1405", 31, 6},  // exchange does not fit, fits
        {"SQ-cu1405", 1, 1},  {"DS-m1405-C-3000", 12, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.qbCode) + " " + std::to_string(c.instrumentSize) + " " +
                     std::to_string(c.exchangeSize));
        char aloneInstrument[31], aloneExchange[9], togetherInstrument[31], togetherExchange[9];
        // The fill character makes untouched bytes visible. All four arrays start out equal, so a
        // byte written by only one of the two ways shows up in the comparisons of the full arrays
        // below, even beyond the size passed.
        std::memset(aloneInstrument, '#', sizeof aloneInstrument);
        std::memset(aloneExchange, '#', sizeof aloneExchange);
        std::memset(togetherInstrument, '#', sizeof togetherInstrument);
        std::memset(togetherExchange, '#', sizeof togetherExchange);
        copyInstrumentOf(c.qbCode, aloneInstrument, c.instrumentSize);
        copyExchangeOf(c.qbCode, aloneExchange, c.exchangeSize);
        copyInstrumentAndExchangeOf(c.qbCode, togetherInstrument, c.instrumentSize, togetherExchange, c.exchangeSize);
        EXPECT_EQ(0, std::memcmp(aloneInstrument, togetherInstrument, sizeof aloneInstrument));
        EXPECT_EQ(0, std::memcmp(aloneExchange, togetherExchange, sizeof aloneExchange));
    }
}

TEST_F(CodeMapTest, ReleaseEmptiesBothMaps) {
    map("SHFE", "cu1405");
    map("CZCE", "SR405");
    ASSERT_NE(nullptr, findByHostCode("SQ-cu1405"));
    releaseCodeMap();
    EXPECT_EQ(nullptr, findByHostCode("SQ-cu1405"));
    EXPECT_EQ(nullptr, findByHostCode("ZS-SR1405"));
    EXPECT_EQ(nullptr, findByInstrument("cu1405"));
    EXPECT_EQ(nullptr, findByInstrument("SR405"));
    // The mapping is usable again after a release: a new record is stored afresh.
    map("SHFE", "cu1405");
    EXPECT_NE(nullptr, findByHostCode("SQ-cu1405"));
}

}  // namespace
