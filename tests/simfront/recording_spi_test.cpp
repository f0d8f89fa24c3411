// The recording spi's last record: the tests read the newest notice of a kind
// with it, and a notice that never came must fail the test, not read past an
// empty copy of the records.
#include "support/recording_spi.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

CThostFtdcOrderField orderOf(int volume) {
    CThostFtdcOrderField order = {};
    order.VolumeTotalOriginal = volume;
    return order;
}

TEST(RecordingSpi, TheLastRecordIsTheNewestOfItsName) {
    simtest::RecordingSpi spi;
    for (int volume : {1, 2, 3}) {
        CThostFtdcOrderField order = orderOf(volume);
        spi.OnRtnOrder(&order);
    }
    EXPECT_EQ(spi.last<CThostFtdcOrderField>("OnRtnOrder").VolumeTotalOriginal, 3);
}

// The statement of EXPECT_NONFATAL_FAILURE sees no locals: the spi and the
// result are static.
TEST(RecordingSpi, NoRecordOfTheNameIsAFailureAndAZeroedRecord) {
    static simtest::RecordingSpi spi;
    static CThostFtdcOrderField got = orderOf(7);
    CThostFtdcOrderField other = orderOf(5);
    spi.OnRtnOrder(&other);
    EXPECT_NONFATAL_FAILURE(got = spi.last<CThostFtdcOrderField>("OnRtnTrade"), "no OnRtnTrade record");
    EXPECT_EQ(got.VolumeTotalOriginal, 0);
}

}  // namespace
