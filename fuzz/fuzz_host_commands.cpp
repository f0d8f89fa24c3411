// Host commands through the facade against a front that does nothing: the
// first byte picks placement, cancel, modify or a miscellaneous request (and
// its code); the rest is the command text, any bytes at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "nuvtrade/host_codes.h"
#include "support/fuzz_workdir.h"
#include "support/null_front_adapter.h"

namespace {

// The requests there are, then codes that are none.
const int32_t kMiscCodes[] = {
    NUVTRADE_REQUEST_LOGIN,
    NUVTRADE_REQUEST_INSTRUMENTS,
    NUVTRADE_REQUEST_POSITIONS,
    NUVTRADE_REQUEST_ACCOUNT,
    0,
    -1,
    101,
    2147483647,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    testsupport::enterFuzzWorkDir();
    adapterWithInstruments(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    NUVTradeInterface::NUVTradeAdapterDN& facade = *NullFrontAdapter::get().adapter;
    const std::string command(reinterpret_cast<const char*>(data) + 1, size - 1);
    int32_t orderID = 0;
    switch (data[0] % 4) {
    case 0: facade.placeOrder(command, orderID); break;
    case 1: facade.cancelOrder(command); break;
    case 2: facade.modifyOrder(command); break;
    default: facade.reqMiscellaneous(kMiscCodes[(data[0] / 4) % 8], command); break;
    }
    return 0;
}
