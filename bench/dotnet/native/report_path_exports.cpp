// The report path for the .NET benchmark: the adapter with its C interface,
// linked with the front that does nothing, plus a way to play the API thread's
// order notices from C#. The same notice goes either to a native host that
// does nothing or, once the managed facade's init has pointed the bridge at a
// managed server, through the C interface to that server's SendString.
#include "report_path_exports.h"

#include <cstdint>

#include "support/null_front_adapter.h"
#include "support/records.h"

namespace {

constexpr int kInstruments = 10000;
constexpr int kInstrument = 4321;

const CThostFtdcOrderField& working() {
    static const CThostFtdcOrderField o = testsupport::workingOrderNotice(kInstrument, 123, 52300.0);
    return o;
}

}  // namespace

extern "C" {

// Starts the benchmark's adapter with its instruments downloaded.
NUVTRADE_API void nuvtrade_bench_prepare() { adapterWithInstruments(kInstruments); }

// Points the bridge at the native host that does nothing.
NUVTRADE_API void nuvtrade_bench_use_native_host() {
    NullFrontAdapter& bench = NullFrontAdapter::get();
    bench.adapter->init(bench.host, "sim://", "9999", "8001", "secret-pw");
}

// count working-order notices, each reported to whichever host the bridge has.
NUVTRADE_API void nuvtrade_bench_deliver_orders(int32_t count) {
    CThostFtdcTraderSpi& spi = NullFrontAdapter::get().spi();
    for (int32_t i = 0; i < count; ++i) spi.OnRtnOrder(const_cast<CThostFtdcOrderField*>(&working()));
}

// The messages the native host received while it kept them (for the check
// made before timing): their number.
NUVTRADE_API int32_t nuvtrade_bench_native_messages(int32_t count) {
    NullHost& host = *NullFrontAdapter::get().host;
    host.keep();
    nuvtrade_bench_deliver_orders(count);
    host.drop();
    return static_cast<int32_t>(host.messages.size());
}

}  // extern "C"
