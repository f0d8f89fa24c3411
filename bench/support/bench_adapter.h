// The adapter as the benchmarks drive it: the facade on a front that does
// nothing and a host that does nothing, started, connected and logged in, with
// the benchmark's thread playing the API's thread. Plus the instruments and
// notices the benchmarks feed it.
#ifndef NUVTRADE_BENCH_BENCH_ADAPTER_H
#define NUVTRADE_BENCH_BENCH_ADAPTER_H

#include <memory>
#include <string>

#include "ThostFtdcTraderApi.h"
#include "nuvtrade/NUVTradeAdapterDN.h"
#include "support/null_front.h"
#include "support/null_host.h"

// One per process (the adapter's bridge and maps are process-wide): use
// BenchAdapter::get().
class BenchAdapter {
public:
    static BenchAdapter& get();

    CThostFtdcTraderSpi& spi() { return *front->spi(); }

    std::shared_ptr<NullHost> host;
    std::unique_ptr<NUVTradeInterface::NUVTradeAdapterDN> adapter;
    NullFront* front = nullptr;

private:
    BenchAdapter();
};

// Instrument i of a made-up download: a different code for every i below
// 100,000, spread over the four exchanges, every field filled (the name in GBK).
CThostFtdcInstrumentField benchInstrument(int i);

// Delivers instruments 0 to count-1 as one instrument answer.
void downloadInstruments(CThostFtdcTraderSpi& spi, int count);

// The program's adapter with count instruments downloaded, the first time only.
BenchAdapter& adapterWithInstruments(int count);

// A working order notice (status '3') for instrument i, order reference ref,
// with the given price; the fields its report reads all filled.
CThostFtdcOrderField workingOrderNotice(int i, int ref, double price);
// The same order cancelled (status '5') with nothing traded.
CThostFtdcOrderField cancelledOrderNotice(int i, int ref, double price);
// A fill of that order.
CThostFtdcTradeField tradeNotice(int i, int ref, double price, int volume);

#endif
