// The adapter as the benchmarks and fuzzers drive it: the facade on a front
// that does nothing and a host that does nothing, started, connected and
// logged in, with the caller's thread playing the API's thread.
#ifndef NUVTRADE_TESTS_SUPPORT_NULL_FRONT_ADAPTER_H
#define NUVTRADE_TESTS_SUPPORT_NULL_FRONT_ADAPTER_H

#include <memory>
#include <string>

#include "ThostFtdcTraderApi.h"
#include "nuvtrade/NUVTradeAdapterDN.h"
#include "support/null_front.h"
#include "support/null_host.h"

// One per process (the adapter's bridge and maps are process-wide): use
// NullFrontAdapter::get().
class NullFrontAdapter {
public:
    static NullFrontAdapter& get();

    CThostFtdcTraderSpi& spi() { return *front->spi(); }

    std::shared_ptr<NullHost> host;
    std::unique_ptr<NUVTradeInterface::NUVTradeAdapterDN> adapter;
    NullFront* front = nullptr;

private:
    NullFrontAdapter();
};

// Delivers numbered instruments 0 to count-1 as one instrument answer.
void downloadInstruments(CThostFtdcTraderSpi& spi, int count);

// The program's adapter with count instruments downloaded, the first time only.
NullFrontAdapter& adapterWithInstruments(int count);

#endif
