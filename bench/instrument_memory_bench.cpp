// The simulated front's memory per instrument: N instruments written to a CSV
// file and loaded into an engine as nuvfront loads them (its settings, the
// bundled accounts), then the heap the engine keeps, counted by this
// program's operator new (the allocator's block sizes). The first instruments
// are the bundled ones, which the bundled accounts hold positions in; the
// engine with those alone is measured in the same run and taken off, so the
// figure is what each further instrument adds. With liquidity (the default) every market has the
// maker's quotes; without it, nothing trades until a client's order.
//
//   instrument_memory_bench [--brief]     (--brief: smaller markets, for CI)
#include "simfront/embedded_data.h"
#include "simfront/engine.h"
#include "simfront/instrument.h"
#include "simfront/front_server.h"
#include "support/alloc_counter.h"
#include "wire/clock.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

int bundledCount() {
    static const int count = int(simfront::parseInstruments(simfront::kBundledInstrumentsCsv).size());
    return count;
}

// A market of `count` instruments: the bundled ones (the bundled accounts
// hold positions in them), then more in the same columns: futures and options
// of five exchanges, product texts shared by many instruments, UTF-8 names
// that the front turns into GBK.
std::string marketCsv(int count) {
    struct Product {
        const char* exchange;
        const char* product;
        const char* name;
        double tick;
        int multiplier;
        double reference;
    };
    static const Product products[] = {
        {"SHFE", "cu", "铜", 10, 5, 75000},         {"SHFE", "au", "黄金", 0.02, 1000, 600},
        {"DCE", "m", "豆粕", 1, 10, 2700},          {"DCE", "i", "铁矿石", 0.5, 100, 800},
        {"CZCE", "SR", "白糖", 1, 10, 5800},        {"CZCE", "TA", "精对苯二甲酸", 2, 5, 5000},
        {"CFFEX", "IF", "沪深300", 0.2, 300, 3900}, {"INE", "sc", "原油", 0.1, 1000, 550},
    };
    std::string csv = simfront::kBundledInstrumentsCsv;
    if (!csv.empty() && csv.back() != '\n') csv += '\n';
    char line[512];
    for (int i = bundledCount(); i < count; ++i) {
        const Product& p = products[i % 8];
        int serial = i / 8;
        int month = serial % 12 + 1;
        int year = 2025 + serial / 12 % 5;
        std::snprintf(
            line, sizeof line,
            "%s,%s%d,%s%d,%s,%d,%g,%d,0.1,0.1,%g,0.07,5e-05,0,%d,%d,20240101,20240115,%d%02d15,%d%02d16,%d%02d20\n",
            p.exchange, p.product, 100000 + serial, p.name, 100000 + serial, p.product, i % 5 == 4 ? 2 : 1, p.tick,
            p.multiplier, p.reference, year, month, year, month, year, month, year, month);
        csv += line;
    }
    return csv;
}

struct Kept {
    int64_t bytes = 0;
    bool loaded = false;
};

// The heap the engine of `count` instruments keeps once loaded.
Kept keptByEngine(int count, const std::string& settings, const std::filesystem::path& folder) {
    std::filesystem::path file = folder / ("instruments-" + std::to_string(count) + ".csv");
    {
        std::ofstream out(file, std::ios::binary);
        out << marketCsv(count);
    }
    simfront::FrontSource source;
    source.address = "sim://?" + settings;
    source.instrumentsFile = file.string();
    auto clock = wire::systemClock();
    Kept kept;
    int64_t before = alloccount::now().liveBytes;
    try {
        std::shared_ptr<simfront::Engine> engine = simfront::makeServedEngine(source, clock);
        kept.bytes = alloccount::now().liveBytes - before;
        kept.loaded = true;
    } catch (const std::exception& error) {
        std::printf("instrument memory: %d instruments did not load: %s\n", count, error.what());
    }
    std::filesystem::remove(file);
    return kept;
}

}  // namespace

int main(int argc, char** argv) {
    bool brief = argc > 1 && std::string(argv[1]) == "--brief";
    const std::vector<int> counts = brief ? std::vector<int>{2000} : std::vector<int>{10000, 100000};
    // What the engine may keep per instrument it was given.
    const double goal = 1024;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("nuvtrade-instrument-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    int status = 0;
    std::printf("== summary\n");
    for (const char* settings : {"liquidity=1", "liquidity=0"}) {
        const int first = bundledCount();
        Kept base = keptByEngine(first, settings, folder);
        for (int count : counts) {
            Kept kept = keptByEngine(count, settings, folder);
            if (!base.loaded || !kept.loaded) {
                status = 1;
                continue;
            }
            double perInstrument = double(kept.bytes - base.bytes) / (count - first);
            std::printf(
                "instrument memory, %s, %d instruments: engine keeps %.1f MB, %.0f bytes per instrument "
                "(goal <= %.0f: %s)\n",
                settings, count, double(kept.bytes) / 1e6, perInstrument, goal,
                perInstrument <= goal ? "holds" : "MISSED");
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
