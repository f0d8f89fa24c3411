// The instrument download through the facade: the query, each record mapped
// when new and described as event 100, event 101 at the end.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/record_field.h"
#include "refdata/code_map.h"
#include "refdata/instrument_description.h"
#include "support/adapter_fixture.h"
#include "support/scoped_workdir.h"
#include "support/widest_records.h"

namespace {

namespace fs = std::filesystem;

// Builds a sample record in which exchange, code, name and tick vary and the rest is fixed.
// description() below spells out the same fixed values as text, so a change to one needs the
// matching change in the other.
CThostFtdcInstrumentField instrument(const char* exchange, const char* code, const char* name, double tick) {
    CThostFtdcInstrumentField r{};
    copyRecordField(r.ExchangeID, exchange);
    copyRecordField(r.InstrumentID, code);
    copyRecordField(r.InstrumentName, name);
    // The same code goes into both instrument fields, which is why description() writes it twice.
    copyRecordField(r.ExchangeInstID, code);
    copyRecordField(r.ProductID, "cu");
    r.ProductClass = '1';
    r.DeliveryYear = 2014;
    r.DeliveryMonth = 5;
    r.MaxMarketOrderVolume = 1000;
    r.MinMarketOrderVolume = 1;
    r.MaxLimitOrderVolume = 500;
    r.MinLimitOrderVolume = 2;
    r.VolumeMultiple = 5;
    r.PriceTick = tick;
    copyRecordField(r.CreateDate, "20130415");
    copyRecordField(r.OpenDate, "20130516");
    copyRecordField(r.ExpireDate, "20140515");
    copyRecordField(r.StartDelivDate, "20140516");
    copyRecordField(r.EndDelivDate, "20140520");
    r.InstLifePhase = '1';
    r.IsTrading = 1;
    r.PositionType = '2';
    r.PositionDateType = '1';
    r.LongMarginRatio = 0.07;
    r.ShortMarginRatio = 0.12;
    // Set in the record but absent from the description, which ends with the two margin ratios.
    r.MaxMarginSideAlgorithm = '1';
    return r;
}

// The description the host gets for instrument(exchange, code, name, tick).
std::string description(const std::string& exchange, const std::string& code, const std::string& utf8Name,
                        const std::string& tick) {
    // Gives 25 fields with 24 commas. The tick comes third, before the name, and is passed as text
    // so that a test states the expected number format itself.
    return exchange + "," + code + "," + tick + "," + utf8Name + "," + code +
           ",cu,1,2014,5,1000,1,500,2,5,20130415,20130516,20140515,20140516,20140520,1,1,2,1,0.07,0.12";
}

// Starts the adapter in a working directory whose contracts file knows
// SHFE cu1405 under the exchange instrument code only once.
class InstrumentDownloadTest : public AdapterFixture {
protected:
    void SetUp() override {
        workDir = std::make_unique<testsupport::ScopedWorkDir>("nuvdownload");
        // The file must be there before AdapterFixture::SetUp starts the adapter. The temporary
        // stream is closed at the end of this statement, so its line is completely written by
        // then.
        std::ofstream("config/NUVContracts.cfg", std::ios::binary) << "SHFE,cu1405\n";
        AdapterFixture::SetUp();
        login();
        // Drops what the login reported, so that the tests can compare the complete event list
        // with the download's events alone.
        host->clear();
    }
    void TearDown() override {
        // The adapter goes down first, while its working directory still exists.
        AdapterFixture::TearDown();
        workDir.reset();
    }

    void answer(const std::vector<CThostFtdcInstrumentField>& records) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            // The callback takes a pointer to a record it may change, and the call is delivered
            // through the front, so the lambda carries its own copy.
            CThostFtdcInstrumentField record = records[i];
            // Only the final record is flagged as last, which brings the end event. An empty list
            // delivers no call and so no end event.
            const bool last = i + 1 == records.size();
            front->deliver([record, last](CThostFtdcTraderSpi& spi) mutable {
                CThostFtdcRspInfoField info{};
                spi.OnRspQryInstrument(&record, &info, 4, last);
            });
        }
        // Waits until the delivered calls have been handled; events and maps read earlier could be
        // incomplete.
        front->waitIdle();
    }

    std::vector<Event> events() const { return host->eventList(); }

    std::unique_ptr<testsupport::ScopedWorkDir> workDir;
};

TEST_F(InstrumentDownloadTest, QueryAsksForEveryInstrument) {
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, "ignored text"));
    const auto queries = front->instrumentQueries();
    ASSERT_EQ(1u, queries.size());
    const CThostFtdcQryInstrumentField empty{};
    // The query must be zero in every byte: neither a filter nor the text passed with the request
    // may end up in it.
    EXPECT_EQ(0, std::memcmp(&empty, &queries[0].record, sizeof empty));
    EXPECT_EQ(4, queries[0].requestID);  // login 1, settlement steps 2 and 3
}

TEST_F(InstrumentDownloadTest, EveryRecordIsDescribedAndNewOnesAreMapped) {
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, ""));
    // The file's cu1405 is answered with another exchange: the file's record stays.
    answer({instrument("DCE", "cu1405",
                       "\xCD\xAD"
                       "1405",
                       10),
            instrument("CZCE", "SR405",
                       "\xB0\xD7\xCC\xC7"
                       "405",
                       1),
            instrument("DCE", "SP m1405&m1409", "spread", 1), instrument("CFFEX", "IF1405", "IF", 0.2),
            instrument("INE", "sc1405", "crude", DBL_MAX)});

    const std::vector<Event> expected = {
        {NUVTRADE_EVENT_INSTRUMENT, description("DCE", "cu1405", "铜1405", "10")},
        {NUVTRADE_EVENT_INSTRUMENT, description("CZCE", "SR405", "白糖405", "1")},
        {NUVTRADE_EVENT_INSTRUMENT, description("DCE", "SP m1405&m1409", "spread", "1")},
        {NUVTRADE_EVENT_INSTRUMENT, description("CFFEX", "IF1405", "IF", "0.2")},
        {NUVTRADE_EVENT_INSTRUMENT, description("INE", "sc1405", "crude", "1.79769e+308")},
        {NUVTRADE_EVENT_INSTRUMENTS_END, "Download instrument completed!"},
    };
    // All five records are described, including the spread and the INE contract that stay
    // unmapped. Names arrive as GBK bytes and leave as UTF-8: CD AD becomes 铜.
    EXPECT_EQ(expected, events());

    ASSERT_NE(nullptr, findByInstrument("cu1405"));
    EXPECT_STREQ("SQ-cu1405", findByInstrument("cu1405")->qbCode);
    EXPECT_EQ(nullptr, findByHostCode("DS-cu1405"));  // already mapped: not mapped again
    ASSERT_NE(nullptr, findByHostCode("ZS-SR1405"));
    EXPECT_STREQ("SR405", findByHostCode("ZS-SR1405")->instrumentID);
    EXPECT_NE(nullptr, findByHostCode("ZJ-IF1405"));
    // Its DCE exchange and 14 characters would allow a host code; it is left out as a spread.
    // sc1405 is left out because INE has no prefix.
    EXPECT_EQ(nullptr, findByInstrument("SP m1405&m1409"));
    EXPECT_EQ(nullptr, findByInstrument("sc1405"));
}

// Ticks and margin ratios are written as the host's "%g" writes them: the
// exponent with at least three digits, as in the report bodies.
TEST_F(InstrumentDownloadTest, NumbersInExponentFormHaveThreeExponentDigits) {
    static const struct {
        // %g keeps six significant digits and turns to exponent form below 0.0001 or from a
        // million up. So 1234567 is rounded to 1.23457e+006, while 0.0001 stays as it is.
        double value;
        const char* text;
    } cases[] = {
        {0.00001, "1e-005"}, {1234567.0, "1.23457e+006"}, {2.5e-7, "2.5e-007"}, {0.0001, "0.0001"}, {0.2, "0.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host->clear();
        CThostFtdcInstrumentField record = instrument("SHFE", "cu1405", "cu", c.value);
        record.LongMarginRatio = c.value;
        record.ShortMarginRatio = c.value;
        front->deliver(
            [record](CThostFtdcTraderSpi& spi) mutable { spi.OnRspQryInstrument(&record, nullptr, 4, false); });
        front->waitIdle();
        std::string expected = description("SHFE", "cu1405", "cu", c.text);
        // Cuts the nine characters of the fixed margin ratios off the end and puts the case's text
        // there twice, since both ratios hold the same value as the tick.
        expected = expected.substr(0, expected.size() - std::string("0.07,0.12").size()) + c.text + "," + c.text;
        EXPECT_EQ((std::vector<Event>{{NUVTRADE_EVENT_INSTRUMENT, expected}}), events());
    }
}

TEST_F(InstrumentDownloadTest, SecondDownloadDescribesAgainAndMapsNothingNew) {
    const std::vector<CThostFtdcInstrumentField> records = {instrument("CZCE", "SR405", "a", 1),
                                                            instrument("CZCE", "TA301", "b", 2)};
    answer(records);
    const CodeBean* first = findByHostCode("ZS-TA1301");
    ASSERT_NE(nullptr, first);
    host->clear();
    answer(records);
    const std::vector<Event> expected = {
        {NUVTRADE_EVENT_INSTRUMENT, description("CZCE", "SR405", "a", "1")},
        {NUVTRADE_EVENT_INSTRUMENT, description("CZCE", "TA301", "b", "2")},
        {NUVTRADE_EVENT_INSTRUMENTS_END, "Download instrument completed!"},
    };
    EXPECT_EQ(expected, events());
    // The same pointer as before the second download: the stored record was neither replaced nor
    // built again.
    EXPECT_EQ(first, findByHostCode("ZS-TA1301"));
}

TEST_F(InstrumentDownloadTest, CallWithoutRecordDescribesNothing) {
    front->deliver([](CThostFtdcTraderSpi& spi) { spi.OnRspQryInstrument(nullptr, nullptr, 4, false); });
    // A null record with the last flag still ends the download, while the call before it leaves no
    // trace, so one event comes from two calls.
    front->deliver([](CThostFtdcTraderSpi& spi) { spi.OnRspQryInstrument(nullptr, nullptr, 4, true); });
    front->waitIdle();
    const std::vector<Event> expected = {{NUVTRADE_EVENT_INSTRUMENTS_END, "Download instrument completed!"}};
    EXPECT_EQ(expected, events());
}

TEST_F(InstrumentDownloadTest, ZeroFlagEndsTheDescription) {
    CThostFtdcInstrumentField record = instrument("SHFE", "zn1405", "zinc", 5);
    // The zero character ends the text where the flag would stand. The description keeps its first
    // 19 fields and the comma after them, fields 21 to 25 are lost, and the end event still
    // follows.
    record.InstLifePhase = '\0';  // field 20
    answer({record});
    const std::vector<Event> expected = {
        {NUVTRADE_EVENT_INSTRUMENT,
         "SHFE,zn1405,5,zinc,zn1405,cu,1,2014,5,1000,1,500,2,5,20130415,20130516,20140515,20140516,20140520,"},
        {NUVTRADE_EVENT_INSTRUMENTS_END, "Download instrument completed!"},
    };
    EXPECT_EQ(expected, events());
}

TEST_F(InstrumentDownloadTest, TextFieldsWithoutNulAreReadToTheirWidth) {
    CThostFtdcInstrumentField record = instrument("SHFE", "zn1405", "zinc", 5);
    // Both arrays are filled to their last byte. The expected text has exactly 31 letters for
    // each, so reading must stop at the field's width and not run on into the next member.
    std::memset(record.ExchangeInstID, 'E', sizeof record.ExchangeInstID);
    std::memset(record.ProductID, 'P', sizeof record.ProductID);
    answer({record});
    const auto got = events();
    // One description and the end event, since the only record is also the last.
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ("SHFE,zn1405,5,zinc," + std::string(31, 'E') + "," + std::string(31, 'P') +
                  ",1,2014,5,1000,1,500,2,5,20130415,20130516,20140515,20140516,20140520,1,1,2,1,0.07,0.12",
              got[0].text);
}

// The description buffer's size proof counts every field at its widest: a
// record that reaches every width at once gives exactly that length.
TEST(InstrumentDescription, WidestRecordMeetsTheSizeProofExactly) {
    const CThostFtdcInstrumentField record = testsupport::widestInstrument();
    char text[kInstrumentDescriptionSize];
    describeInstrument(record, text);
    using namespace descriptionwidth;
    // 24 is the number of commas between the 25 fields. strlen leaves out the NUL, so the buffer
    // needs one byte more than this sum. A field added to the description changes both the widths
    // and the comma count.
    EXPECT_EQ(kTexts + kDates + kNumbers + 24, std::strlen(text)) << text;
}

TEST_F(InstrumentDownloadTest, AfterStopNothingIsFound) {
    answer({instrument("CZCE", "SR405", "a", 1)});
    ASSERT_NE(nullptr, findByHostCode("ZS-SR1405"));
    // SR405 came from the download and cu1405 from the contracts file; stopping the adapter must
    // drop both, from either map.
    stopAdapter();
    EXPECT_EQ(nullptr, findByHostCode("ZS-SR1405"));
    EXPECT_EQ(nullptr, findByHostCode("SQ-cu1405"));
    EXPECT_EQ(nullptr, findByInstrument("cu1405"));
}

}  // namespace
