// The store's tests: each starts and ends with an empty registry, and the
// adapter's log lines go to a recording host.
#ifndef NUVTRADE_TESTS_SUPPORT_GTC_STORE_FIXTURE_H
#define NUVTRADE_TESTS_SUPPORT_GTC_STORE_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>

#include "base/CallbackWrapper.h"
#include "support/gtc_files.h"
#include "support/recording_host.h"

class GtcStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        gtctest::startEmpty();
        host = std::make_shared<RecordingHost>();
        gCallbackObj.init(host);
    }
    void TearDown() override { gtctest::startEmpty(); }

    std::shared_ptr<RecordingHost> host;
};

#endif
