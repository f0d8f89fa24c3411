// Replay: 1,000,000 order and trade notices, alternating, through the adapter
// to a host that does nothing, on one core. The notices come from a ring of
// 2,048 different ones (prices, volumes, references and instruments vary).
// Floor: copying each finished message into a std::string. Plain: the plain
// approach's report of each notice.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/alloc_counter.h"
#include "support/null_front_adapter.h"
#include "support/records.h"
#include "support/bench_summary.h"
#include "support/plain_approach.h"

namespace {

constexpr int kInstruments = 10000;
constexpr int kRing = 1024;  // order notices; as many trade notices
constexpr int kNotices = 1000000;

// Entry k of the two notice vectors belongs with messages 2k and 2k+1, the order in which deliver
// sends them, so checkRing can compare by position.
struct Ring {
    std::vector<CThostFtdcOrderField> orders;
    std::vector<CThostFtdcTradeField> trades;
    std::vector<std::string> messages;  // expected, order then trade for each k
};

const plain::Contracts& contracts() { return plain::contracts(kInstruments); }

const Ring& ring() {
    // Built on the first call and shared by later ones. The instruments are downloaded first,
    // because the notices refer to them.
    static const Ring r = [] {
        NullFrontAdapter& a = NullFrontAdapter::get();
        downloadInstruments(a.spi(), kInstruments);
        Ring out;
        for (int k = 0; k < kRing; ++k) {
            // 37 shares no factor with 10,000, so the 1,024 steps give 1,024 different
            // instruments: k = 271 gives 10,027, which wraps to 27.
            const int instrument = (k * 37) % kInstruments;
            const double price = 3000.0 + 0.2 * k;
            out.orders.push_back(testsupport::workingOrderNotice(instrument, 1000 + k, price));
            out.trades.push_back(testsupport::tradeNotice(instrument, 1000 + k, price, 1 + k % 5));
            const std::string code = contracts().byInstrument.at(out.orders.back().InstrumentID).qbCode;
            out.messages.push_back(expected::orderMessage(out.orders.back(), code));
            out.messages.push_back(expected::tradeMessage(out.trades.back(), code));
        }
        return out;
    }();
    return r;
}

// Notice n of the replay: even ones order notices, odd ones trades.
void deliver(CThostFtdcTraderSpi& spi, int n) {
    // Each index serves one order and then one trade: n = 6 and 7 both give k = 3, and n = 2048
    // starts again at 0. Since notices come round again, a callback that wrote through its
    // non-const pointer would change later laps.
    const auto k = static_cast<std::size_t>((n / 2) % kRing);
    if (n % 2 == 0)
        spi.OnRtnOrder(const_cast<CThostFtdcOrderField*>(&ring().orders[k]));
    else
        spi.OnRtnTrade(const_cast<CThostFtdcTradeField*>(&ring().trades[k]));
}

// Sends one lap of the ring and compares the host's messages with the expected ones. The ring is
// built before keep(), so the instrument download isn't part of the lap.
std::string checkRing() {
    NullHost& host = *NullFrontAdapter::get().host;
    ring();
    host.keep();
    for (int n = 0; n < 2 * kRing; ++n) deliver(NullFrontAdapter::get().spi(), n);
    host.drop();
    if (host.messages != ring().messages) {
        // Reports the first difference within the shared length. If there is none, one list is
        // longer, and the counts below tell that.
        for (std::size_t i = 0; i < host.messages.size() && i < ring().messages.size(); ++i) {
            if (host.messages[i] != ring().messages[i])
                return "replay notice " + std::to_string(i) + ": [" + host.messages[i] + "] want [" +
                       ring().messages[i] + "]";
        }
        return "replay sent " + std::to_string(host.messages.size()) + " messages for " + std::to_string(2 * kRing) +
               " notices";
    }
    return "";
}

void adapterPath(benchmark::State& state) {
    const std::string problem = checkRing();
    if (!problem.empty()) return state.SkipWithError(problem.c_str());
    CThostFtdcTraderSpi& spi = NullFrontAdapter::get().spi();
    // Taken after checkRing has built the ring and run a lap, so that work isn't counted.
    // kAvgIterations divides the difference by the iterations: 3,000,000 calls over 1,000,000
    // notices show as 3.
    const uint64_t before = alloccount::now().allocations;
    int n = 0;
    for (auto _ : state) deliver(spi, n++);
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(alloccount::now().allocations - before),
                                                     benchmark::Counter::kAvgIterations);
}

void floorPath(benchmark::State& state) {
    const std::vector<std::string>& messages = ring().messages;
    std::size_t n = 0;
    for (auto _ : state) {
        std::string copy(messages[n++ % messages.size()]);
        benchmark::DoNotOptimize(copy.data());
    }
}

void plainPath(benchmark::State& state) {
    NullHost& host = *NullFrontAdapter::get().host;
    int n = 0;
    for (auto _ : state) {
        const auto k = static_cast<std::size_t>((n / 2) % kRing);
        if (n++ % 2 == 0)
            plain::orderReport(ring().orders[k], contracts(), host);
        else
            plain::tradeReport(ring().trades[k], contracts(), host);
    }
}

}  // namespace

BENCHMARK(adapterPath)->Name("replay/notice/adapter")->Iterations(kNotices);
BENCHMARK(floorPath)->Name("replay/notice/floor")->Iterations(kNotices);
BENCHMARK(plainPath)->Name("replay/notice/plain")->Iterations(kNotices);

int main(int argc, char** argv) {
    const std::vector<benchsummary::Check> checks = {checkRing};
    // The zeros leave out both ratio goals; 2,000,000 a second allows 500 ns a notice. The path
    // must match the benchmark names up to their last slash.
    const std::vector<benchsummary::Goal> goals = {{"replay/notice", 0, 0, 2000000}};
    const int result = benchsummary::run(argc, argv, checks, goals);
    NullFrontAdapter::get().adapter->stop();
    return result;
}
