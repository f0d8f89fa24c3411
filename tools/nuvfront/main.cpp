// nuvfront: serves one simulated front over TCP, so that trader API clients
// in other processes reach it as tcp://HOST:PORT. Every connection is one
// client session of the same engine. Runs until SIGINT or SIGTERM (Ctrl-C or
// Ctrl-Break on Windows).
#include "simfront/front_server.h"
#include "wire/clock.h"
#include "wire/stop_request.h"

#include <CLI/CLI.hpp>
#include <asio/ip/address.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Holds the defaults, which main overwrites from the command line. serve relies on the ranges main
// checks, for example when it shifts the MiB values.
struct Options {
    std::string listen = "127.0.0.1:17001";
    std::string mdListen;  // the market-data front's address; empty: none
    std::string settings;
    std::string accounts;
    std::string instruments;
    std::string journal;
    std::string journalFsync = "never";
    int heartbeatMs = 5000;
    int helloTimeoutMs = 5000;
    int loginTimeoutMs = 30000;
    int maxConnections = 256;
    int maxUnreadMiB = 64;
    int maxUnreadTotalMiB = 256;
    bool allowRemote = false;
};

// Logins cross the link unencrypted: only loopback is served unless asked.
// The host is read as the address it will be bound to, so that a name that
// merely starts like one ("127.example.net") is not taken for loopback.
bool isLoopback(const std::string& host) {
    asio::error_code error;
    asio::ip::address address = asio::ip::make_address(host, error);
    // Text that is not a numeric address counts as not loopback, so an unreadable host leads to a
    // refusal and not to an open port.
    return !error && address.is_loopback();
}

// %-escapes what the sim:// query reads as separators.
std::string queryEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // '%' has to be escaped along with the separators, or a path that contains "%26" would be
        // read back as '&'. "a&b" becomes "a%26b".
        if (c == '%' || c == '&' || c == '=' || c == '?') {
            // Exactly '%', two hex digits and the closing null.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", unsigned((unsigned char)c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

// --settings is a sim:// address, its query alone ("query_rate=2&...") or a
// TOML file; --accounts and --instruments name the data files.
simfront::FrontSource frontSource(const Options& o) {
    simfront::FrontSource source;
    // The order of the tests decides unclear cases. An existing file is taken as a file even if
    // its name contains '='; text with '=' that names no file is a query; what remains goes on as
    // a config path. The last two are appended to the address FrontSource starts with.
    if (o.settings.rfind("sim://", 0) == 0)
        source.address = o.settings;
    else if (!o.settings.empty() && !std::filesystem::is_regular_file(o.settings) &&
             o.settings.find('=') != std::string::npos)
        source.address += "?" + o.settings;
    else if (!o.settings.empty())
        source.address += "?config=" + queryEscaped(o.settings);
    source.accountsFile = o.accounts;
    source.instrumentsFile = o.instruments;
    source.journalFolder = o.journal;
    // main accepts just "never" and "always", so one comparison is enough.
    source.journalSyncEachRecord = o.journalFsync == "always";
    return source;
}

// "HOST:PORT" into the server's options.
void parseListen(const std::string& listen, simfront::ServerOptions& options) {
    // The last colon separates the port, so an IPv6 host keeps its own: "[::1]:17001" gives
    // "[::1]" and 17001. A colon at position 0 means the host is absent.
    size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw std::invalid_argument("--listen " + listen + ": expected HOST:PORT, e.g. 127.0.0.1:17001");
    // -1 stands for unreadable. A failed stoi leaves it in place, so bad text and a number out of
    // range end in the same error below.
    int port = -1;
    try {
        size_t used = 0;
        port = std::stoi(listen.substr(colon + 1), &used);
        // stoi stops at the first character that is no digit. For "80x" it uses 2 of 3 characters,
        // and the port is refused instead of being read as 80.
        if (used != listen.size() - colon - 1) port = -1;
    } catch (const std::exception&) {}
    if (port < 0 || port > 65535)
        throw std::invalid_argument("--listen " + listen + ": the port must be a number from 0 to 65535");
    std::string host = listen.substr(0, colon);
    // The server binds a numeric address; "localhost" is the one name every
    // operator writes for loopback, so it is bound as 127.0.0.1.
    if (host == "localhost") host = "127.0.0.1";
    // The brackets belong to the HOST:PORT notation, not to the address: make_address reads "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    asio::error_code error;
    asio::ip::make_address(host, error);
    if (error)
        throw std::invalid_argument("--listen " + listen +
                                    ": the host must be a numeric address (or localhost), e.g. 127.0.0.1:17001");
    // Written after the last check, so a call that throws leaves options unchanged.
    options.host = host;
    options.port = uint16_t(port);
}

void logLine(const std::string& line) {
    // The engine and the servers get this function as their log callback, so calls may come from
    // several threads. The lock lets one line through at a time.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::fprintf(stderr, "nuvfront: %s\n", line.c_str());
}

void checkLoopback(const Options& o, const std::string& option, const std::string& listen,
                   const simfront::ServerOptions& options) {
    if (isLoopback(options.host)) return;
    if (!o.allowRemote)
        throw std::invalid_argument(option + " " + listen +
                                    ": not a loopback address; passwords cross the link "
                                    "unencrypted, so serving other hosts needs --allow-remote");
    logLine("serving beyond loopback: logins and passwords cross the network unencrypted");
}

int serve(const Options& o) {
    simfront::ServerOptions options;
    parseListen(o.listen, options);
    checkLoopback(o, "--listen", o.listen, options);
    options.heartbeatMs = o.heartbeatMs;
    options.helloTimeoutMs = o.helloTimeoutMs;
    options.loginTimeoutMs = o.loginTimeoutMs;
    options.maxConnections = o.maxConnections;
    // MiB to bytes: 64 becomes 67108864. The cast comes before the shift because the largest
    // accepted value, 65536, would overflow an int.
    options.maxUnsentBytes = size_t(o.maxUnreadMiB) << 20;
    options.maxUnsentTotalBytes = size_t(o.maxUnreadTotalMiB) << 20;
    options.log = logLine;
    // Declared before the servers that use it, so it is destroyed after them.
    auto engine = simfront::makeServedEngine(frontSource(o), wire::systemClock(), logLine);

    // Goes with waitForStopRequest below and stands before the first server is started.
    wire::holdStopRequests();

    simfront::FrontServer server(engine, options);
    // With port 0 the system picks the port, so the line printed below uses this result and not
    // options.port.
    uint16_t port = server.start();
    // The market-data front serves the same engine, so its ticks are the
    // trading front's market.
    std::unique_ptr<simfront::FrontServer> mdServer;
    uint16_t mdPort = 0;
    std::string mdHost;
    if (!o.mdListen.empty()) {
        // A copy, so the market-data front takes over the timeouts and limits; parseListen then
        // replaces host and port.
        simfront::ServerOptions mdOptions = options;
        parseListen(o.mdListen, mdOptions);
        checkLoopback(o, "--md-listen", o.mdListen, mdOptions);
        mdServer = std::make_unique<simfront::FrontServer>(engine, mdOptions);
        mdPort = mdServer->start();
        mdHost = mdOptions.host;
    }
    std::printf("nuvfront: serving front %d on tcp://%s:%u (heartbeat %d ms, at most %d connections); Ctrl-C stops\n",
                server.frontId(), options.host.c_str(), unsigned(port), options.heartbeatMs, options.maxConnections);
    if (mdServer) std::printf("nuvfront: serving market data on tcp://%s:%u\n", mdHost.c_str(), unsigned(mdPort));
    // Standard output to a pipe or file is buffered, and the next call blocks. Without the flush a
    // program waiting to read the chosen port would not see it.
    std::fflush(stdout);
    wire::waitForStopRequest();
    logLine("stopping");
    // Stops the servers in the reverse of the order they were started in.
    if (mdServer) mdServer->stop();
    server.stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The options below are bound to these members by reference and are filled in during parsing,
    // so this object must live until then.
    Options o;
    CLI::App app{"nuvfront: the simulated front served over TCP to trader API clients (tcp://HOST:PORT)"};
    app.add_option("--listen", o.listen, "HOST:PORT to listen on; port 0 picks a free one")->capture_default_str();
    app.add_option("--md-listen", o.mdListen,
                   "HOST:PORT of the market-data front (the market-data API's address); port 0 picks a free one");
    app.add_option("--settings", o.settings,
                   "front settings: a sim:// address or its query (key=value&...), or a TOML file");
    app.add_option("--accounts", o.accounts, "accounts TOML file (default: the bundled accounts)");
    app.add_option("--instruments", o.instruments, "instruments CSV file (default: the bundled instruments)");
    app.add_option("--journal", o.journal,
                   "folder where the day is journaled (owner-only files); a restart on the same day takes it up");
    app.add_option("--journal-fsync", o.journalFsync,
                   "never: the system writes the journal to disk (survives a kill, not a power loss); "
                   "always: the records of a read's requests are on disk before their answers go out")
        ->capture_default_str()
        ->check(CLI::IsMember({"never", "always"}));
    app.add_flag("--allow-remote", o.allowRemote,
                 "listen on an address other than loopback (logins travel unencrypted)");
    app.add_option("--heartbeat-ms", o.heartbeatMs, "heartbeat interval; silence of 3 intervals drops a client")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600000));
    app.add_option("--hello-timeout-ms", o.helloTimeoutMs, "a connection that says no hello by then is closed")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600000));
    app.add_option("--login-timeout-ms", o.loginTimeoutMs,
                   "a connection without an accepted login by then is closed (heartbeats do not keep it)")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600000));
    app.add_option("--max-connections", o.maxConnections,
                   "at most this many connections; a new one takes the place of the oldest without a login")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    app.add_option("--max-unread-mib", o.maxUnreadMiB, "a client leaving more notices unread (MiB) is dropped")
        ->capture_default_str()
        ->check(CLI::Range(1, 65536));
    app.add_option("--max-unread-total-mib", o.maxUnreadTotalMiB,
                   "unread notices of all clients together (MiB); past it the client holding most is dropped")
        ->capture_default_str()
        ->check(CLI::Range(1, 65536));
    // Returns from main on a bad option and after --help, so serve runs with values that passed
    // the checks above.
    CLI11_PARSE(app, argc, argv);
    try {
        // Start-up errors such as a malformed --listen arrive here as exceptions and end in one
        // line on stderr and exit code 1.
        return serve(o);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "nuvfront: %s\n", error.what());
        return 1;
    }
}
