// Order path: placeOrder with a 26-field UTF-8 command, through the facade,
// to ReqOrderInsert on a front that does nothing, with 10,000 instruments
// mapped. Floor: copying the command and one map lookup. Plain: iconv, cutting
// in place, std::map with a temporary key, atoi/atof.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "base/number_reading.h"
#include "support/alloc_counter.h"
#include "support/null_front_adapter.h"
#include "support/records.h"
#include "support/bench_summary.h"
#include "support/plain_approach.h"

namespace {

// Sends one unchanging command through the adapter and through the plain approach to a shared
// front, and times both against a floor that never reaches the front. The adapter's loop starts
// only after checkInsert has compared the two resulting records, so a wrong order yields an error
// instead of a time. The adapter and the plain contracts are set up with the same instrument
// count, since both must find the command's host code.
constexpr int kInstruments = 10000;
constexpr int kInstrument = 4321;

NullFrontAdapter& adapter() { return adapterWithInstruments(kInstruments); }

const plain::Contracts& contracts() { return plain::contracts(kInstruments); }

// Builds a new string at each call; floorPath therefore calls it before its loop, which keeps that
// cost out of the timing.
std::string hostCode() { return plain::contractRecord(testsupport::numberedInstrument(kInstrument)).qbCode; }

// A limit buy to open, good for the day, as a host sends it: 26 fields,
// about 200 bytes, host data filled in.
const std::string& command() {
    // Built once on first use and returned by reference, so the timed loops pass the same bytes
    // without building them again. Counting from 1, the host code is field 16, after SESSION-1,
    // and the price 52300.5 is field 19.
    static const std::string text =
        "NEWORD01@G000000001001@HOSTDESK-07@20140305091500@00000@TRADER-42@SHFE@"
        "ACC-8001@BRANCH-SH@2@CNY@SPEC@NORMAL@WEB@SESSION-1@" +
        hostCode() + "@1@2@52300.5@0@1@0@0@0@1@1";
    return text;
}

// The record the front must receive: the plain approach's, which fills it
// field by field as the order's terms say.
std::string checkInsert() {
    NullFront& front = *adapter().front;
    front.setCapturing(true);
    int32_t orderID = 0;
    const int result = adapter().adapter->placeOrder(command(), orderID);
    // Copied before the plain call below, because both go to the same front and the second insert
    // replaces the first. The request ID is saved here for the same reason.
    const CThostFtdcInputOrderField got = front.lastOrderInsert();
    const int gotRequestID = front.lastRequestID();
    std::atomic<int> numbers{0};
    // BrokerID and UserID are among the compared fields, so these values have to equal those the
    // adapter puts in its orders.
    const CThostFtdcReqUserLoginField login = [] {
        CThostFtdcReqUserLoginField l{};
        std::strcpy(l.BrokerID, "9999");
        std::strcpy(l.UserID, "8001");
        return l;
    }();
    plain::placeOrder(command(), contracts(), login, numbers, front);
    const CThostFtdcInputOrderField want = front.lastOrderInsert();
    // Switched off ahead of the first return, so the front is not left recording when the timed
    // loop follows.
    front.setCapturing(false);
    if (result != 0) return "placeOrder returned " + std::to_string(result);
    std::string diff;
    auto same = [&](const char* name, bool equal) {
        if (!equal) diff += std::string(" ") + name;
    };
    same("BrokerID", !std::strcmp(got.BrokerID, want.BrokerID));
    same("InvestorID", !std::strcmp(got.InvestorID, want.InvestorID));
    same("UserID", !std::strcmp(got.UserID, want.UserID));
    same("InstrumentID", !std::strcmp(got.InstrumentID, want.InstrumentID));
    same("OrderRef", !std::strcmp(got.OrderRef, want.OrderRef));
    same("OrderPriceType", got.OrderPriceType == want.OrderPriceType);
    same("Direction", got.Direction == want.Direction);
    // Compares the whole array, bytes after the terminator included, which strcmp would pass over.
    same("CombOffsetFlag", !std::memcmp(got.CombOffsetFlag, want.CombOffsetFlag, sizeof got.CombOffsetFlag));
    same("CombHedgeFlag", !std::memcmp(got.CombHedgeFlag, want.CombHedgeFlag, sizeof got.CombHedgeFlag));
    same("LimitPrice", got.LimitPrice == want.LimitPrice);
    same("VolumeTotalOriginal", got.VolumeTotalOriginal == want.VolumeTotalOriginal);
    same("TimeCondition", got.TimeCondition == want.TimeCondition);
    same("VolumeCondition", got.VolumeCondition == want.VolumeCondition);
    same("ContingentCondition", got.ContingentCondition == want.ContingentCondition);
    same("StopPrice", got.StopPrice == want.StopPrice);
    same("ForceCloseReason", got.ForceCloseReason == want.ForceCloseReason);
    // Compared with the number the front got in the adapter's own call, not with the plain record:
    // the plain counter starts from 0 each time this check runs, so the two sequences need not
    // agree.
    same("RequestID", got.RequestID == gotRequestID);
    return diff.empty() ? "" : "order insert differs in" + diff;
}

// The command's numbers as the C library reads them: readPrice bit for bit
// as strtod (which atof is), readWhole as atoi within the 32-bit range.
std::string checkNumberReading() {
    static const char* const texts[] = {
        "52300.5",
        "52300",
        "0",
        "-0",
        "+7",
        "-2.5",
        " \t\n12.25",
        "3500.5abc",
        ".5",
        "-.5",
        "5.",
        ".",
        "-",
        "+",
        "+-5",
        "-+5",
        "--5",
        "1e3",
        "1E-3",
        "1e",
        "1e+",
        "2.5e-5x",
        "0x1A",
        "-0x1p3",
        "0X10",
        "inf",
        "-Infinity",
        "nan",
        "NAN(1)",
        "1e400",
        "-1e400",
        "1e-400",
        "4.9e-324",
        "2.2250738585072011e-308",
        "123456789012345678901",
        "0.1",
        "0.7",
        "3000.2",
        "9007199254740993",
        "00012.50",
        "1,5",
        "",
        "abc",
        "\v\f\r+3.25",
        "2147483647",
        "2147483648",
        "-2147483648",
        "-2147483649",
        "99999999999999999999",
        "  -17x",
    };
    std::string problems;
    for (const char* text : texts) {
        const double want = std::strtod(text, nullptr);
        const double got = readPrice(text);
        // Comparing bytes tells -0 from 0, which == would not: for "-0" strtod gives -0.0. Two
        // NaNs pass whatever their bits.
        if (std::memcmp(&want, &got, sizeof want) != 0 && !(std::isnan(want) && std::isnan(got))) {
            problems.append(" readPrice(\"").append(text).append("\")");
        }
        // strtoll finds out first whether atoi's result is defined, since atoi promises nothing
        // outside int. "-2147483648" is compared, "2147483648" is not, and "99999999999999999999"
        // saturates at the long long maximum and is left out too.
        const long long wide = std::strtoll(text, nullptr, 10);
        if (wide >= INT32_MIN && wide <= INT32_MAX && readWhole(text) != std::atoi(text)) {
            problems.append(" readWhole(\"").append(text).append("\")");
        }
    }
    return problems.empty() ? "" : "numbers read unlike the C library:" + problems;
}

void adapterPath(benchmark::State& state) {
    const std::string problem = checkInsert();
    if (!problem.empty()) return state.SkipWithError(problem.c_str());
    NUVTradeInterface::NUVTradeAdapterDN& facade = *adapter().adapter;
    int32_t orderID = 0;
    // Taken after checkInsert, which has already built the command, so that set-up is not counted.
    const uint64_t before = alloccount::now().allocations;
    for (auto _ : state) benchmark::DoNotOptimize(facade.placeOrder(command(), orderID));
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(alloccount::now().allocations - before),
                                                     benchmark::Counter::kAvgIterations);
}

void floorPath(benchmark::State& state) {
    // A copy of the map whose std::less<> lets find take a string_view, so a lookup builds no
    // temporary key. Both contracts() calls must return the same object, or begin and end would
    // not belong together.
    std::map<std::string, CodeBean, std::less<>> byHostCode(contracts().byHostCode.begin(),
                                                            contracts().byHostCode.end());
    const std::string& text = command();
    const std::size_t at = text.find(hostCode());
    const std::size_t length = hostCode().size();
    for (auto _ : state) {
        std::string copy(text);
        auto it = byHostCode.find(std::string_view(copy).substr(at, length));
        benchmark::DoNotOptimize(it);
        benchmark::DoNotOptimize(copy.data());
    }
}

void plainPath(benchmark::State& state) {
    CThostFtdcReqUserLoginField login{};
    std::strcpy(login.BrokerID, "9999");
    std::strcpy(login.UserID, "8001");
    std::atomic<int> numbers{0};
    const uint64_t before = alloccount::now().allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(plain::placeOrder(command(), contracts(), login, numbers, *adapter().front));
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(alloccount::now().allocations - before),
                                                     benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(adapterPath)->Name("order/placeOrder/adapter");
BENCHMARK(floorPath)->Name("order/placeOrder/floor");
BENCHMARK(plainPath)->Name("order/placeOrder/plain");

int main(int argc, char** argv) {
    const std::vector<benchsummary::Check> checks = {checkInsert, checkNumberReading};
    const std::vector<benchsummary::Goal> goals = {{"order/placeOrder", 8, 3, 0}};
    const int result = benchsummary::run(argc, argv, checks, goals);
    // Comes after the run because the benchmarks use the adapter until then; the result is held so
    // it can still be returned.
    adapter().adapter->stop();
    return result;
}
