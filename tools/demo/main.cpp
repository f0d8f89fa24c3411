// nuvtrade-demo: a host that runs a trading session through the adapter,
// by default against the embedded simulated front.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <toml++/toml.h>

#include "demo/demo_host.h"
#include "demo/front_check.h"
#include "demo/gbk_stdout.h"
#include "demo/message_text.h"
#include "demo/program_path.h"
#include "demo/session_script.h"
#include "nuvtrade/NUVTradeAdapterDN.h"

namespace fs = std::filesystem;

namespace {

// The sample config files, found from where this program is: installed and
// built alike, they sit at the same place relative to it.
std::string examplesBesideBinary() {
    const fs::path self = demo::programPath();
    const fs::path relative = NUVTRADE_EXAMPLES_BESIDE_BINARY;
    return (self.empty() ? relative : (self.parent_path() / relative).lexically_normal()).string();
}

struct Options {
    std::string front = "sim://";
    std::string broker;
    std::string user;
    std::string password;
    bool passwordFromStdin = false;
    std::string workdir;
    std::string script;
    std::string examples = examplesBesideBinary();
    std::string settingsFile;
    std::string market;  // recorded ticks that move the embedded front's market
    int marketSpeed = 100;
    bool interactive = false;
    bool check = false;
    demo::PrintOptions print;
};

// Where a password may come from without showing in the process list.
constexpr const char* kPasswordVariable = "NUVTRADE_DEMO_PASSWORD";

// The password given outside the settings file, by the first of: --password,
// one line of standard input (--password-stdin), the environment variable.
// Empty when none was given.
std::string givenPassword(const Options& o) {
    if (!o.password.empty()) return o.password;
    if (o.passwordFromStdin) {
        std::string line;
        // This is the stream an interactive session reads its commands from, so the password takes
        // the first line and the commands follow it.
        if (!std::getline(std::cin, line)) throw std::runtime_error("no password on standard input");
        // getline strips the LF of a CR LF ending but leaves the CR, which would otherwise become
        // part of the password.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    const char* variable = std::getenv(kPasswordVariable);
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return variable != nullptr ? variable : "";
}

// Settings file values; the command line overrides them.
demo::SessionSettings loadSettings(const std::string& path, std::string& broker) {
    const toml::table table = toml::parse_file(path);
    demo::SessionSettings s;
    broker = table["login"]["broker"].value_or(std::string("9999"));
    s.user = table["login"]["user"].value_or(std::string());
    s.password = table["login"]["password"].value_or(std::string());
    s.contract = table["session"]["contract"].value_or(s.contract);
    s.exchange = table["session"]["exchange"].value_or(s.exchange);
    s.fillPrice = table["session"]["fill_price"].value_or(0.0);
    s.restPrice = table["session"]["rest_price"].value_or(0.0);
    s.rejectPrice = table["session"]["reject_price"].value_or(0.0);
    s.marketPrice = table["session"]["market_price"].value_or(0.0);
    s.lastOrderID = table["session"]["last_order_id"].value_or(100);
    return s;
}

// A folder under parent that did not exist before, its owner's alone.
fs::path freshFolder(const fs::path& parent, const std::string& prefix) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[9];
        std::snprintf(suffix, sizeof suffix, "%08x", unsigned(random()));
        const fs::path dir = parent / (prefix + suffix);
        if (fs::create_directory(dir)) {
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
            return dir;
        }
    }
    throw std::runtime_error("cannot make a working directory");
}

// The working directory: the one given, or a new one; its config/ is seeded
// from the examples with whatever file it lacks.
fs::path prepareWorkdir(const Options& o) {
    fs::path dir = o.workdir;
    if (dir.empty()) {
        dir = freshFolder(fs::temp_directory_path(), "nuvtrade-demo-");
    }
    fs::create_directories(dir / "config");
    for (const char* name : {"NUVContracts.cfg", "GTC_China.dat", "NUVFront.cfg"}) {
        const fs::path target = dir / "config" / name;
        const fs::path source = fs::path(o.examples) / name;
        if (!fs::exists(target) && fs::exists(source)) fs::copy_file(source, target);
    }
    // The front config holds an AuthCode: its owner's alone, as the adapter asks.
    const fs::path frontConfig = dir / "config" / "NUVFront.cfg";
    if (fs::exists(frontConfig)) {
        fs::permissions(frontConfig, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    }
    return dir;
}

std::vector<std::string> scriptLines(const Options& o, const demo::SessionSettings& s) {
    if (o.script.empty()) return o.market.empty() ? demo::defaultSession(s) : demo::marketSession(s);
    std::ifstream in(o.script);
    if (!in) throw std::runtime_error("cannot read the script " + o.script);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Blank lines do not count, and a file that cannot be opened gives 0 because the loop body never
// runs.
int countLines(const fs::path& file) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.empty() ? 0 : 1;
    return n;
}

void printSummary(std::FILE* out, const demo::DemoHost& host, const fs::path& workdir, int failures) {
    std::map<std::string, int> messages;
    int events = 0;
    for (const auto& e : host.entries()) {
        if (e.kind == demo::HostEntry::Kind::Event) ++events;
        if (e.kind != demo::HostEntry::Kind::Message) continue;
        const demo::HostMessage m = demo::parseMessage(e.text);
        ++messages[(m.failure ? "refused " : "") + m.type + " " + m.result];
    }
    std::fprintf(out, "== summary\n");
    for (const auto& [kind, n] : messages) std::fprintf(out, "messages %-16s %d\n", kind.c_str(), n);
    std::fprintf(out, "events %d\n", events);
    std::fprintf(out, "good-till-cancel file: %d lines in %s\n", countLines(workdir / "config" / "GTC_China.dat"),
                 (workdir / "config" / "GTC_China.dat").generic_string().c_str());
    std::fprintf(
        out, "%s\n",
        failures == 0 ? "session completed" : ("session had " + std::to_string(failures) + " failures").c_str());
}

// The front address with the recorded market in its settings: only the
// embedded front plays one (nuvfront takes it as --settings market=FILE).
std::string frontWithMarket(const Options& o) {
    if (o.market.empty()) return o.front;
    if (o.front.rfind("sim://", 0) != 0)
        throw std::runtime_error("--market needs a sim:// front; give nuvfront --settings 'market=FILE' instead");
    if (!fs::exists(o.market)) throw std::runtime_error("cannot read the market file " + o.market);
    const std::string file = fs::absolute(o.market).string();  // the session runs in another folder
    return o.front + (o.front.find('?') == std::string::npos ? "?" : "&") + "market=" + file +
           "&market_speed=" + std::to_string(o.marketSpeed);
}

int runSession(Options o) {
    o.front = frontWithMarket(o);
    std::string broker;
    demo::SessionSettings settings = loadSettings(o.settingsFile, broker);
    if (!o.broker.empty()) broker = o.broker;
    if (!o.user.empty()) settings.user = o.user;
    if (std::string password = givenPassword(o); !password.empty()) settings.password = password;

    const fs::path workdir = prepareWorkdir(o);
    fs::current_path(workdir);
    const demo::GbkStdout console;  // the adapter's own standard-output lines are GBK
    std::FILE* out = console.terminal();
    if (o.check) {
        std::fprintf(out, "== working directory %s\n", workdir.generic_string().c_str());
        demo::CheckSettings check{o.front, broker, settings.user, settings.password, settings.lastOrderID};
        return demo::runFrontCheck(check, out);
    }
    std::fprintf(out, "== working directory %s, front %s\n", workdir.generic_string().c_str(), o.front.c_str());

    auto host = std::make_shared<demo::DemoHost>(out, o.print);
    NUVTradeInterface::NUVTradeAdapterDN adapter(settings.lastOrderID);
    adapter.init(host, o.front, broker, settings.user, settings.password);
    demo::ScriptRun run{adapter, *host};
    run.mark = host->mark();
    adapter.start();
    runLine(run, "expect event 0");
    if (o.interactive) {
        std::fprintf(out, "type host commands (see --help); end with Ctrl-D\n");
        for (std::string line; std::getline(std::cin, line);) runLine(run, line);
    } else {
        for (const std::string& line : scriptLines(o, settings)) {
            if (run.loginRefused) break;
            runLine(run, line);
        }
    }
    adapter.stop();
    adapter.Dispose();
    printSummary(out, *host, workdir, run.failures);
    return run.failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"nuvtrade-demo: a host running a trading session through the adapter"};
    app.add_option("--front", o.front, "front address: sim://[?settings] or tcp://host:port")->capture_default_str();
    app.add_option("--broker", o.broker, "broker id (default: from the settings file)");
    app.add_option("--user", o.user, "investor id (default: from the settings file)");
    app.add_option("--password", o.password,
                   "password (default: from the settings file); shows in the process list, so prefer "
                   "--password-stdin or the environment variable NUVTRADE_DEMO_PASSWORD");
    app.add_flag("--password-stdin", o.passwordFromStdin, "read the password from the first line of standard input");
    app.add_option("--workdir", o.workdir, "working directory (default: a new one under the temp folder)");
    app.add_option("--script", o.script, "host commands, one a line, instead of the default session");
    app.add_option("--market", o.market,
                   "recorded ticks (CSV) that move the embedded front's market; runs the market session "
                   "(examples/market/sample_day.csv is a sample day)");
    app.add_option("--market-speed", o.marketSpeed, "how many times faster than recorded the market plays")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    app.add_option("--examples", o.examples, "folder of the sample config files")->capture_default_str();
    app.add_option("--settings", o.settingsFile, "demo settings (default: EXAMPLES/demo.toml)");
    app.add_flag("--interactive", o.interactive, "type host commands");
    app.add_flag("--check", o.check,
                 "first contact with a front: connect, authenticate, login, confirm the settlement, download the "
                 "instruments and stop, printing each step with the front's ErrorID and text");
    app.add_flag("--raw", o.print.raw, "print messages as the bytes sent");
    app.add_flag("--verbose", o.print.verbose, "print log lines and every instrument");
    CLI11_PARSE(app, argc, argv);
    if (o.settingsFile.empty()) o.settingsFile = (fs::path(o.examples) / "demo.toml").string();
    try {
        return runSession(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nuvtrade-demo: %s\n", e.what());
        return 2;
    }
}
