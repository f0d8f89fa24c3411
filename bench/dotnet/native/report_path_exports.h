// The calls the .NET report benchmark makes into its native side, by these
// C names (bench/dotnet binds them with DllImport).
#ifndef NUVTRADE_BENCH_REPORT_PATH_EXPORTS_H
#define NUVTRADE_BENCH_REPORT_PATH_EXPORTS_H

#include <cstdint>

#include "nuvtrade/export.h"

extern "C" {

NUVTRADE_API void nuvtrade_bench_prepare();
NUVTRADE_API void nuvtrade_bench_use_native_host();
NUVTRADE_API void nuvtrade_bench_deliver_orders(int32_t count);
NUVTRADE_API int32_t nuvtrade_bench_native_messages(int32_t count);

}  // extern "C"

#endif
