/*
 * Brings one process-wide adapter to the logged-in state on the calling thread, by making each
 * front callback directly, and can then feed it instruments.
 */
#include "support/null_front_adapter.h"

#include "support/records.h"

NullFrontAdapter& NullFrontAdapter::get() {
    static NullFrontAdapter instance;
    return instance;
}

NullFrontAdapter::NullFrontAdapter() : host(std::make_shared<NullHost>()) {
    adapter = std::make_unique<NUVTradeInterface::NUVTradeAdapterDN>(500);
    front = NullFront::last();
    adapter->init(host, "sim://", "9999", "8001", "secret-pw");
    adapter->start();
    spi().OnFrontConnected();
    adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw");
    CThostFtdcRspUserLoginField answer{};
    answer.FrontID = 7;
    answer.SessionID = -12345;
    CThostFtdcRspInfoField info{};
    spi().OnRspUserLogin(&answer, &info, 1, true);
}

void downloadInstruments(CThostFtdcTraderSpi& spi, int count) {
    CThostFtdcRspInfoField info{};
    for (int i = 0; i < count; ++i) {
        CThostFtdcInstrumentField r = testsupport::numberedInstrument(i);
        // Only the final record carries the last flag: with count 3 that is i = 2, and a count of
        // 0 makes no call.
        spi.OnRspQryInstrument(&r, &info, 2, i == count - 1);
    }
}

NullFrontAdapter& adapterWithInstruments(int count) {
    // The static runs the download once, so a later call with another count still gets the first
    // count's instruments.
    static NullFrontAdapter& b = [count]() -> NullFrontAdapter& {
        NullFrontAdapter& a = NullFrontAdapter::get();
        downloadInstruments(a.spi(), count);
        return a;
    }();
    return b;
}
