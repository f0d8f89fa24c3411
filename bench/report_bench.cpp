// Report path: an order notice (working or cancelled) or a trade notice on
// the API's thread, to the host's SendString, with a host that does nothing.
// Floor: copying the finished message bytes into a std::string. Plain: the
// same message built with one snprintf and converted with a cached iconv
// descriptor.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "refdata/code_map.h"
#include "base/number_format.h"
#include "support/alloc_counter.h"
#include "support/null_front_adapter.h"
#include "support/records.h"
#include "support/bench_summary.h"
#include "support/c_formats.h"
#include "support/plain_approach.h"

namespace {

// Takes three fixed notices, a working order, a trade and a cancel, through one templated set of
// adapter, floor and plain benchmarks. Overloads of deliver, plainReport and expectedMessage
// choose the order or trade form by the notice's type. messageOf captures what the shared null
// host receives, and the checks hold it against the expected text. Further checks push awkward
// numbers and long runs of prices through the adapter's formatting. The benchmarks are registered
// from main, which has to happen before the run starts.
constexpr int kInstruments = 10000;
constexpr int kInstrument = 4321;  // an SHFE instrument of the download

NullFrontAdapter& adapter() { return adapterWithInstruments(kInstruments); }

const plain::Contracts& contracts() { return plain::contracts(kInstruments); }

// Null when the instrument is not among the contracts; otherwise a pointer into the map, valid as
// long as contracts() keeps it.
const CodeBean* contractOf(const char* instrumentID) {
    auto it = contracts().byInstrument.find(instrumentID);
    return it == contracts().byInstrument.end() ? nullptr : &it->second;
}

std::string expectedMessage(const CThostFtdcOrderField& o) {
    // Without a contract the order and trade texts fall back to the instrument ID, while the
    // cancel text gets the null pointer itself. Status '5' is the API's cancelled state.
    const CodeBean* c = contractOf(o.InstrumentID);
    return o.OrderStatus == '5' ? expected::cancelMessage(o, c)
                                : expected::orderMessage(o, c ? c->qbCode : o.InstrumentID);
}
std::string expectedMessage(const CThostFtdcTradeField& t) {
    const CodeBean* c = contractOf(t.InstrumentID);
    return expected::tradeMessage(t, c ? c->qbCode : t.InstrumentID);
}

// The callback takes a non-const pointer, but working(), cancelled() and fill() hand out const
// statics, so the handlers must not write through it.
void deliver(const CThostFtdcOrderField& o) { adapter().spi().OnRtnOrder(const_cast<CThostFtdcOrderField*>(&o)); }
void deliver(const CThostFtdcTradeField& t) { adapter().spi().OnRtnTrade(const_cast<CThostFtdcTradeField*>(&t)); }
void plainReport(const CThostFtdcOrderField& o) { plain::orderReport(o, contracts(), *adapter().host); }
void plainReport(const CThostFtdcTradeField& t) { plain::tradeReport(t, contracts(), *adapter().host); }

// The one message a notice gives, through report(); "" when not exactly one.
template <class Notice, class Report>
std::string messageOf(const Notice& notice, Report report) {
    // Capturing is on just while report runs; the messages stay readable after drop(), and the
    // caller's comparison turns an empty result into a failure.
    NullHost& host = *adapter().host;
    host.keep();
    report(notice);
    host.drop();
    return host.messages.size() == 1 ? host.messages[0] : "";
}

template <class Notice>
std::string checkNotice(const char* what, const Notice& notice) {
    const std::string want = expectedMessage(notice);
    const std::string got = messageOf(notice, [](const Notice& n) { deliver(n); });
    if (got != want) return std::string(what) + ": adapter sent\n  [" + got + "]\nwant\n  [" + want + "]";
    // The plain approach is held to the same text, since its time is comparable only if it does
    // the same work.
    const std::string plainGot = messageOf(notice, [](const Notice& n) { plainReport(n); });
    if (plainGot != want) return std::string(what) + ": plain approach sent [" + plainGot + "]";
    return "";
}

const CThostFtdcOrderField& working() {
    static const CThostFtdcOrderField o = testsupport::workingOrderNotice(kInstrument, 123, 52300.0);
    return o;
}
const CThostFtdcOrderField& cancelled() {
    static const CThostFtdcOrderField o = testsupport::cancelledOrderNotice(kInstrument, 123, 52300.0);
    return o;
}
const CThostFtdcTradeField& fill() {
    static const CThostFtdcTradeField t = testsupport::tradeNotice(kInstrument, 123, 52300.5, 2);
    return t;
}

// Prices and volumes whose "%g"/"%d" forms are easy to get wrong, each sent
// through a trade report and compared with the C library's form.
std::string checkNumberFormats() {
    // Among the edges: 999999.4 prints as 999999 but 999999.5 as 1e+06, 0.0001 stays plain while
    // 0.00001 becomes 1e-05, and -0.0 keeps its sign. INT_MIN matters because its positive
    // counterpart does not fit an int.
    static const struct {
        double price;
        int volume;
    } cases[] = {
        {0.0, 0},       {-0.0, -1},      {3500.0, 1},          {3500.2, 2},          {12345.67, 10},
        {123456.7, 99}, {999999.4, 100}, {999999.5, 1000},     {1234567.0, INT_MAX}, {0.0001, INT_MIN},
        {0.00001, 7},   {1e-300, 8},     {1e100, 9},           {1.79769e308, 11},    {-52300.5, -12},
        {0.2, 13},      {0.07, 14},      {1.0 / 3.0, 15},      {2.5e-5, 16},         {100000.0, 17},
        {DBL_MIN, 18},  {4.9e-324, 19},  {123456789012.0, 20},
    };
    std::string problems;
    for (const auto& c : cases) {
        const CThostFtdcTradeField t = testsupport::tradeNotice(kInstrument, 77, c.price, c.volume);
        const std::string got = messageOf(t, [](const CThostFtdcTradeField& n) { deliver(n); });
        const std::string want = expectedMessage(t);
        if (got != want)
            problems += "\n  price " + cformat::g(c.price) + " volume " + cformat::d(c.volume) + ": [" + got + "]";
    }
    return problems.empty() ? "" : "number formats differ from snprintf:" + problems;
}

// The adapter's price format against snprintf over the prices a market
// quotes: every tick of a few tick sizes, positive and negative, and decimals
// of one to six places, where the adapter takes its short path.
std::string checkTickPrices() {
    static const struct {
        double tick;
        int ticks;
    } grids[] = {{0.01, 200000}, {0.2, 100000}, {0.5, 50000}, {0.001, 100000}, {0.0001, 20000}, {5.0, 250000}};
    std::string problems;
    auto compare = [&](double value) {
        char out[kPriceChars];
        // formatPrice's result marks where the text stops, so the buffer needs no terminator.
        const std::string got(out, formatPrice(out, value));
        if (got != cformat::g(value) && problems.size() < 400)
            problems.append(" ").append(cformat::g(value)).append(" as ").append(got);
    };
    for (const auto& grid : grids) {
        for (int k = 0; k <= grid.ticks; ++k) {
            // Multiplying afresh keeps rounding errors from adding up over the ticks; some
            // products still miss the decimal, as 3 * 0.2 gives 0.6000000000000001. The 5.0 grid
            // runs to 1,250,000, beyond the point where %g turns to exponents.
            compare(k * grid.tick);
            // The minus applies to the integer k, so k = 0 gives plain 0 here; -0.0 is covered by
            // checkNumberFormats.
            compare(-k * grid.tick);
        }
    }
    for (int places = 1; places <= 6; ++places) {
        // Scatters the digits: k = 1 gives 7919, so 791.9 with one place and 0.007919 with six; k
        // = 127 wraps round to 5710. The largest product, 19999 * 7919, is about 158 million and
        // fits an int.
        for (int k = 0; k < 20000; ++k) compare((k * 7919 % 1000003) / std::pow(10.0, places));
    }
    return problems.empty() ? "" : "price formats differ from snprintf:" + problems;
}

// Callers take before just ahead of their loop, so the average per iteration leaves out the checks
// that ran earlier.
void countAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(alloccount::now().allocations - before),
                                                     benchmark::Counter::kAvgIterations);
}

template <class Notice>
void adapterPath(benchmark::State& state, const Notice& notice) {
    const std::string problem = checkNotice("report", notice);
    if (!problem.empty()) return state.SkipWithError(problem.c_str());
    const uint64_t before = alloccount::now().allocations;
    for (auto _ : state) deliver(notice);
    countAllocations(state, before);
}

template <class Notice>
void floorPath(benchmark::State& state, const Notice& notice) {
    const std::string message = expectedMessage(notice);
    for (auto _ : state) {
        std::string copy(message.data(), message.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as read, so that the copy is not dropped.
        benchmark::ClobberMemory();
    }
}

template <class Notice>
void plainPath(benchmark::State& state, const Notice& notice) {
    const uint64_t before = alloccount::now().allocations;
    for (auto _ : state) plainReport(notice);
    countAllocations(state, before);
}

// notice is a function, captured by value because the lambdas run after this call has returned; it
// is called outside the timed loop.
void registerPath(const std::string& path, auto notice) {
    benchmark::RegisterBenchmark((path + "/adapter").c_str(), [=](benchmark::State& s) { adapterPath(s, notice()); });
    benchmark::RegisterBenchmark((path + "/floor").c_str(), [=](benchmark::State& s) { floorPath(s, notice()); });
    benchmark::RegisterBenchmark((path + "/plain").c_str(), [=](benchmark::State& s) { plainPath(s, notice()); });
}

}  // namespace

int main(int argc, char** argv) {
    registerPath("report/OnRtnOrder", working);
    registerPath("report/OnRtnTrade", fill);
    registerPath("report/cancel", cancelled);
    const std::vector<benchsummary::Check> checks = {
        [] { return checkNotice("working order report", working()); },
        [] { return checkNotice("trade report", fill()); },
        [] { return checkNotice("cancel report", cancelled()); },
        checkNumberFormats,
        checkTickPrices,
    };
    const std::vector<benchsummary::Goal> goals = {
        {"report/OnRtnOrder", 10, 5, 0},
        {"report/OnRtnTrade", 10, 5, 0},
        {"report/cancel", 10, 5, 0},
    };
    const int result = benchsummary::run(argc, argv, checks, goals);
    // The benchmarks need the running adapter, so it is stopped after them.
    adapter().adapter->stop();
    return result;
}
