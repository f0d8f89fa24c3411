// Host commands the demo runs, one a line, and the default trading session.
#ifndef NUVTRADE_TOOLS_SESSION_SCRIPT_H
#define NUVTRADE_TOOLS_SESSION_SCRIPT_H

#include <chrono>
#include <string>
#include <vector>

#include "demo/demo_host.h"
#include "nuvtrade/NUVTradeAdapterDN.h"

namespace demo {

// What the default session trades, from the demo's settings file.
struct SessionSettings {
    std::string user;
    std::string password;
    std::string contract = "SQ-cu2501";  // host code
    std::string exchange = "SHFE";
    double fillPrice = 0;    // a buy limit price that the front's quotes fill
    double restPrice = 0;    // a buy limit price that rests in the book
    double rejectPrice = 0;  // a price the front rejects (outside the limits)
    double marketPrice = 0;  // a buy limit price that the recorded sample day falls to
    int32_t lastOrderID = 100;
};

struct ScriptRun {
    NUVTradeInterface::NUVTradeAdapterDN& adapter;
    DemoHost& host;
    std::chrono::milliseconds timeout{5000};
    std::size_t mark = 0;  // where the last command's answers start
    int failures = 0;
    // Set when the front refused the login: a script does not go on trading
    // on a session that has none (every later wait would only time out).
    bool loginRefused = false;
};

// Runs one line:
//   login USER,PASSWORD      log in, wait for the login answer and the confirmation
//   misc CODE [TEXT]         reqMiscellaneous; 100, 102, 104 wait for their end event
//   place|cancel|modify CMD  the order operations (CMD is a host command line)
//   expect message PREFIX    wait for a message since the last command that starts so
//   expect event CODE        wait for an event since the last command
//   sleep MS
// "${sysid:G102}" in a line is the exchange order number the reports gave
// order G102. Blank lines and lines starting with '#' are skipped. Returns
// false (and counts a failure) when a command is refused or a wait times out.
bool runLine(ScriptRun& run, const std::string& line);

// The default session: login, instrument download, a limit order that fills,
// a resting order that is modified and cancelled, a rejected order, position
// and account queries.
std::vector<std::string> defaultSession(const SessionSettings& settings);
// The session against a market moved by recorded ticks: a buy rests under the
// market and fills once the recorded market falls to it.
std::vector<std::string> marketSession(const SessionSettings& settings);

// A new-order command line of the host's layout (26 fields).
std::string newOrderCommand(const std::string& localSystemCode, const SessionSettings& s, char direction, int volume,
                            double price, char validity = '1', char offset = '1');

}  // namespace demo

#endif
