// A recording host that calls the adapter back from inside its own methods,
// as trading hosts do (an order on a fill, a query when an answer ends), and
// keeps what each of those calls returned. The tests of stop, Dispose and
// destruction racing such calls derive their hosts from it.
#ifndef NUVTRADE_TESTS_SUPPORT_REENTERING_HOST_H
#define NUVTRADE_TESTS_SUPPORT_REENTERING_HOST_H

#include <mutex>
#include <vector>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "support/recording_host.h"

class ReenteringHost : public RecordingHost {
public:
    // The adapter the host calls back; set before the first callback.
    NUVTradeInterface::NUVTradeAdapterDN* adapter = nullptr;

    // What the calls made from callbacks returned, in order.
    std::vector<int> results() const {
        std::lock_guard<std::mutex> lock(resultsMutex_);
        return results_;
    }

protected:
    // Keeps one result; callbacks may run on two threads at once.
    void keep(int result) {
        std::lock_guard<std::mutex> lock(resultsMutex_);
        results_.push_back(result);
    }

private:
    mutable std::mutex resultsMutex_;
    std::vector<int> results_;
};

#endif
