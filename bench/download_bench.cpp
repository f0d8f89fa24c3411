// Instrument download: 20,000 instruments through OnRspQryInstrument, each
// mapped and described to the host (event 100). Time per instrument, and the
// memory the mapping keeps per mapped instrument. Floor: copying each finished
// description into a std::string. Plain: the description built with one
// snprintf and converted with a cached iconv descriptor, the record kept in
// two std::map with std::string keys.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "refdata/code_map.h"
#include "support/alloc_counter.h"
#include "support/null_front_adapter.h"
#include "support/records.h"
#include "support/bench_summary.h"
#include "support/plain_approach.h"

namespace {

constexpr int kInstruments = 20000;
// Five whole downloads per measurement.
constexpr int kIterations = 5 * kInstruments;

// Built on the first call and then shared by reference. checkDownload makes that call before
// keptBytesPerInstrument takes its starting count, so these records are not counted as memory of
// the mapping.
const std::vector<CThostFtdcInstrumentField>& instruments() {
    static const std::vector<CThostFtdcInstrumentField> all = [] {
        std::vector<CThostFtdcInstrumentField> out;
        for (int i = 0; i < kInstruments; ++i) out.push_back(testsupport::numberedInstrument(i));
        return out;
    }();
    return all;
}

// Plays one query answer into the adapter. The zeroed info carries ErrorID 0, meaning no error,
// and the last-answer flag is true only at index 19,999, which brings the end event after the
// final description.
void answer(std::size_t i) {
    CThostFtdcRspInfoField info{};
    NullFrontAdapter::get().spi().OnRspQryInstrument(const_cast<CThostFtdcInstrumentField*>(&instruments()[i]), &info,
                                                     2, i == instruments().size() - 1);
}

// Every instrument's event 100 text, its mapping, and the end event.
std::string checkDownload() {
    NullHost& host = *NullFrontAdapter::get().host;
    // Start from an empty map, so that the lookups below can find only what this download mapped.
    releaseCodeMap();
    host.keep();
    for (std::size_t i = 0; i < instruments().size(); ++i) answer(i);
    host.drop();
    // 20,000 descriptions plus one end event. Checked first because the loop below indexes
    // host.events by instrument.
    if (host.events.size() != static_cast<std::size_t>(kInstruments) + 1) {
        return "download sent " + std::to_string(host.events.size()) + " events";
    }
    for (std::size_t i = 0; i < instruments().size(); ++i) {
        const std::string want = "100:" + plain::toHost(expected::instrumentDescription(instruments()[i]).c_str());
        if (host.events[i] != want)
            return "instrument " + std::to_string(i) + ": [" + host.events[i] + "] want [" + want + "]";
        // Looked up only after the whole download, so an entry lost or overwritten by a later
        // instrument shows up too.
        const CodeBean* bean = findByInstrument(instruments()[i].InstrumentID);
        const std::string code = plain::contractRecord(instruments()[i]).qbCode;
        if (bean == nullptr || code != bean->qbCode)
            return "instrument " + std::to_string(i) + " not mapped as " + code;
    }
    if (host.events.back() != "101:Download instrument completed!") return "no end event: " + host.events.back();
    return "";
}

// Bytes the mapping holds per instrument after a whole download.
double keptBytesPerInstrument() {
    // checkDownload leaves its mappings behind; unless they are released before the count is
    // taken, the difference would miss memory already held.
    releaseCodeMap();
    const int64_t before = alloccount::now().liveBytes;
    for (std::size_t i = 0; i < instruments().size(); ++i) answer(i);
    return static_cast<double>(alloccount::now().liveBytes - before) / kInstruments;
}

// Checks correctness and measures memory before the timed loop, so neither adds to the time per
// instrument. A failed check ends the benchmark with its message instead of a figure.
void adapterPath(benchmark::State& state) {
    const std::string problem = checkDownload();
    if (!problem.empty()) return state.SkipWithError(problem.c_str());
    const double kept = keptBytesPerInstrument();
    const std::size_t count = instruments().size();
    std::size_t i = 0;
    for (auto _ : state) {
        if (i == count) {
            // Reached after 20,000, 40,000, 60,000 and 80,000 answers. Freeing the map is kept off
            // the clock, and the next download maps every instrument anew.
            state.PauseTiming();
            releaseCodeMap();
            i = 0;
            state.ResumeTiming();
        }
        answer(i++);
    }
    state.counters["kept bytes/instrument"] = kept;
}

void floorPath(benchmark::State& state) {
    std::vector<std::string> texts;
    // Formatting and conversion are done up front, leaving only the string copy to be timed.
    for (const auto& r : instruments()) texts.push_back(plain::toHost(expected::instrumentDescription(r).c_str()));
    std::size_t i = 0;
    for (auto _ : state) {
        if (i == texts.size()) i = 0;
        std::string copy(texts[i++]);
        // Keeps the compiler from removing a copy that nothing reads.
        benchmark::DoNotOptimize(copy.data());
    }
}

void plainPath(benchmark::State& state) {
    plain::Contracts contracts;
    NullHost& host = *NullFrontAdapter::get().host;
    const std::size_t count = instruments().size();
    std::size_t i = 0;
    for (auto _ : state) {
        if (i == count) {
            state.PauseTiming();
            // Drops the records of the finished download with the clock paused, as adapterPath
            // does with releaseCodeMap.
            contracts = plain::Contracts();
            i = 0;
            state.ResumeTiming();
        }
        plain::instrumentAnswer(instruments()[i++], contracts, host);
    }
}

}  // namespace

// The fixed count stops the library from choosing its own, so a measurement ends on a whole
// download.
BENCHMARK(adapterPath)->Name("download/instrument/adapter")->Iterations(kIterations);
BENCHMARK(floorPath)->Name("download/instrument/floor")->Iterations(kIterations);
BENCHMARK(plainPath)->Name("download/instrument/plain")->Iterations(kIterations);

int main(int argc, char** argv) {
    const std::vector<benchsummary::Check> checks = {checkDownload};
    const std::vector<benchsummary::Goal> goals = {{"download/instrument", 0, 0, 0}};
    const int result = benchsummary::run(argc, argv, checks, goals);
    // Stopped only after the run, since the checks and benchmarks use this one shared adapter.
    NullFrontAdapter::get().adapter->stop();
    return result;
}
