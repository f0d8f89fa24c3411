/*
 * Runs a trading session written as text lines, and builds the lines of two ready-made sessions.
 * runLine sends a command through run.adapter, and the waits then search the entries of run.host
 * from run.mark, which is set anew for each command but not for expect lines. Failed calls and
 * timed-out waits are added to run.failures. The builders leave "${sysid:...}" in cancel and
 * modify lines, and runLine fills it in when the line runs, so such a line has to follow the
 * report that brings the order number.
 */
#include "demo/session_script.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "nuvtrade/host_codes.h"

namespace demo {

namespace {

// Empty fields still get their separator, so a field keeps its position: 26 fields give 25 '@'.
std::string join(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "@" : "") + fields[i];
    return line;
}

// %g drops trailing zeros and keeps six significant digits, so 74500.0 is written as 74500 and
// 74500.5 as it is.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Replaces every "${sysid:CODE}" with the order number reported for CODE.
std::string substitute(const std::string& line, const DemoHost& host) {
    std::string out = line;
    // Searches again from the start after each replacement until no placeholder is left. One
    // without a closing brace ends the loop and stays in the line as written.
    for (std::size_t at; (at = out.find("${sysid:")) != std::string::npos;) {
        const std::size_t end = out.find('}', at);
        if (end == std::string::npos) break;
        // 8 is the length of "${sysid:". For "${sysid:G102}" at position 0 the brace is at 12, so
        // the code is the 4 characters from 8 and 13 characters are replaced.
        out.replace(at, end - at + 1, host.orderSysID(out.substr(at + 8, end - at - 8)));
    }
    return out;
}

// The shared wait behind the expect commands. The search starts at run.mark, not at the present
// end of the entries, so an answer that came in before the expect line ran is still found.
bool expectEntry(ScriptRun& run, const std::string& what, const std::function<bool(const HostEntry&)>& match) {
    if (run.host.waitFor(run.mark, match, run.timeout)) return true;
    run.host.note("!! timed out waiting for " + what);
    ++run.failures;
    return false;
}

bool expectEvent(ScriptRun& run, int code) {
    return expectEntry(run, "event " + std::to_string(code),
                       [code](const HostEntry& e) { return e.kind == HostEntry::Kind::Event && e.code == code; });
}

// Compares the start of the text only. A text shorter than the prefix compares unequal, so it
// needs no length check.
bool expectMessage(ScriptRun& run, const std::string& prefix) {
    return expectEntry(run, "message " + prefix, [&prefix](const HostEntry& e) {
        return e.kind == HostEntry::Kind::Message && e.text.compare(0, prefix.size(), prefix) == 0;
    });
}

// Judges the call itself, not its outcome: the front's answer comes later as an entry in run.host.
// Results other than NUVTRADE_CALL_SENT count as a failure.
bool checkResult(ScriptRun& run, const std::string& what, int32_t result) {
    run.host.note("-> " + what + " returned " + std::to_string(result));
    if (result == NUVTRADE_CALL_SENT) return true;
    ++run.failures;
    return false;
}

bool login(ScriptRun& run, const std::string& credentials) {
    if (!checkResult(run, "login", run.adapter.reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, credentials))) return false;
    // Waits for either outcome at once, so a refusal is seen when it arrives and does not cost the
    // full timeout.
    const auto answer = run.host.waitFor(
        run.mark,
        [](const HostEntry& e) {
            return e.kind == HostEntry::Kind::Event &&
                   (e.code == NUVTRADE_EVENT_LOGGED_IN || e.code == NUVTRADE_EVENT_LOGIN_FAILED);
        },
        run.timeout);
    if (!answer) {
        run.host.note("!! timed out waiting for the login answer");
        ++run.failures;
        return false;
    }
    if (answer->code != NUVTRADE_EVENT_LOGGED_IN) {
        run.host.note("!! login refused; the rest of the script is not run");
        // Set for a refusal, not for a timeout, so whoever runs the script can tell the two apart;
        // both count as a failure.
        run.loginRefused = true;
        ++run.failures;
        return false;
    }
    // The login line succeeds after the settlement confirmation too, so the lines that follow it
    // start after that event.
    return expectEvent(run, NUVTRADE_EVENT_SETTLEMENT_CONFIRMED);
}

// Fronts take one query at a time and a few a second (-2, -3): a host waits
// and asks again, as this one does.
int32_t queryWithRetry(ScriptRun& run, int code, const std::string& text) {
    // One call and up to five repeats, a second apart. If the front still holds back after the
    // sixth call, that code is returned and checkResult in misc counts it as a failure.
    int32_t result = run.adapter.reqMiscellaneous(code, text);
    for (int attempt = 0;
         (result == NUVTRADE_CALL_TOO_MANY_IN_FLIGHT || result == NUVTRADE_CALL_OVER_RATE) && attempt < 5; ++attempt) {
        run.host.note("-> reqMiscellaneous " + std::to_string(code) + " returned " + std::to_string(result) +
                      " (front's flow control); asking again in a second");
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        result = run.adapter.reqMiscellaneous(code, text);
    }
    return result;
}

bool misc(ScriptRun& run, std::istringstream& in) {
    int code = 0;
    in >> code;
    std::string text;
    // With nothing after the code, as in "misc 100", the read fails and text stays empty.
    std::getline(in >> std::ws, text);
    if (!checkResult(run, "reqMiscellaneous " + std::to_string(code), queryWithRetry(run, code, text))) return false;
    // A query's end event is its code plus one.
    if (code == NUVTRADE_REQUEST_INSTRUMENTS || code == NUVTRADE_REQUEST_POSITIONS || code == NUVTRADE_REQUEST_ACCOUNT)
        return expectEvent(run, code + 1);
    // Other requests are done once they are sent; a script that needs their answer has to add an
    // expect line.
    return true;
}

// A script line as the transcript shows it: a login's text (the login verb, or
// miscellaneous request 10) holds the password and is never echoed, nor is
// the rest of a line whose verb is unknown (a mistyped login).
std::string shownLine(const std::string& verb, const std::string& rest, const std::string& line) {
    if (verb == "login") return "login ****";
    const std::string login = std::to_string(NUVTRADE_REQUEST_LOGIN);
    // The space after the number matters: "misc 100" also begins with "10" but is no login and
    // must stay readable. The equality test covers a login request without text.
    if (verb == "misc" && (rest == login || rest.rfind(login + " ", 0) == 0)) return "misc " + login + " ****";
    // A list of verbs that may be shown, so a new verb is masked until it is added here. expect is
    // not in it because runLine does not echo expect lines.
    for (const char* shown : {"misc", "place", "cancel", "modify", "sleep"}) {
        if (verb == shown) return line;
    }
    return verb + " ****";
}

}  // namespace

bool runLine(ScriptRun& run, const std::string& rawLine) {
    // Filled in before the line is split, with the order numbers the host knows at this moment.
    const std::string line = substitute(rawLine, run.host);
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    // Returns before the mark is moved, so a comment between a command and its expect line does
    // not hide the answer.
    if (verb.empty() || verb[0] == '#') return true;
    std::string rest;
    std::getline(in >> std::ws, rest);
    // Reading the rest of the line left the stream at its end. Without clear() the reads in misc
    // and in the expect branch would fail even with new text.
    in.clear();
    in.str(rest);
    if (verb != "expect") {
        run.host.note("> " + shownLine(verb, rest, line));
        // Taken before the call below, so answers that arrive while the call is still running lie
        // after the mark. An expect line keeps the mark of the command it checks.
        run.mark = run.host.mark();
    }
    if (verb == "login") return login(run, rest);
    if (verb == "misc") return misc(run, in);
    if (verb == "place") {
        // The id is not used further: script lines refer to an order by its local code, such as
        // G101.
        int32_t orderID = 0;
        return checkResult(run, "placeOrder", run.adapter.placeOrder(rest, orderID));
    }
    if (verb == "cancel") return checkResult(run, "cancelOrder", run.adapter.cancelOrder(rest));
    if (verb == "modify") return checkResult(run, "modifyOrder", run.adapter.modifyOrder(rest));
    if (verb == "sleep") {
        // Text that is not a number gives 0, hence no pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(rest.c_str())));
        return true;
    }
    // An expect of another kind falls out of this block and is reported below as an unknown
    // command.
    if (verb == "expect") {
        std::string kind, what;
        in >> kind;
        std::getline(in >> std::ws, what);
        if (kind == "event") return expectEvent(run, std::atoi(what.c_str()));
        if (kind == "message") return expectMessage(run, what);
    }
    run.host.note("!! unknown command: " + verb);  // the rest may hold a password
    ++run.failures;
    return false;
}

std::string newOrderCommand(const std::string& local, const SessionSettings& s, char direction, int volume,
                            double price, char validity, char offset) {
    // Starts with every field empty and fills in the ones used here, so the field count comes from
    // the constant. The highest index below is 25, the last of the 26 fields, and operator[] does
    // not check it.
    std::vector<std::string> f(NUVTRADE_ORDER_COMMAND_FIELDS);
    f[0] = NUVTRADE_MESSAGE_ORDER;
    f[1] = local;
    f[6] = s.exchange;
    f[15] = s.contract;
    f[16] = std::string(1, direction);
    f[17] = std::to_string(volume);
    f[18] = number(price);
    f[20] = "1";  // limit price
    f[24] = std::string(1, validity);
    f[25] = std::string(1, offset);
    return join(f);
}

namespace {

std::string cancelCommand(const std::string& local, const SessionSettings& s) {
    std::vector<std::string> f(NUVTRADE_CANCEL_COMMAND_FIELDS);
    f[0] = NUVTRADE_MESSAGE_CANCEL;
    f[1] = local;
    f[6] = s.exchange;
    // The exchange's order number does not exist yet when the script is built, so a placeholder
    // goes in. For G102 it reads "${sysid:G102}".
    f[15] = "${sysid:" + local + "}";
    f[17] = s.contract;
    return join(f);
}

// Same scheme as cancelCommand at other positions: the order number is field 13 here and 15 there.
// Volume and price are the new values for the order.
std::string modifyCommand(const std::string& local, const SessionSettings& s, int volume, double price) {
    std::vector<std::string> f(NUVTRADE_MODIFY_COMMAND_FIELDS);
    f[0] = NUVTRADE_MESSAGE_MODIFY;
    f[1] = local;
    f[6] = s.exchange;
    f[13] = "${sysid:" + local + "}";
    f[20] = std::to_string(volume);
    f[21] = number(price);
    return join(f);
}

}  // namespace

// With lastOrderID 100 the orders are G101 (filled), G102 (resting) and G103 (rejected).
std::vector<std::string> defaultSession(const SessionSettings& s) {
    const std::string filled = "G" + std::to_string(s.lastOrderID + 1);
    const std::string resting = "G" + std::to_string(s.lastOrderID + 2);
    const std::string rejected = "G" + std::to_string(s.lastOrderID + 3);
    // Order matters: modify and cancel need the number of the resting order, so the expect for its
    // ORDER001 report stands before them. That prefix ends in 0x01, so it matches a header
    // followed by a body and not a refusal closed by '&'. The prefix for the rejected order stops
    // after 20000@ and leaves the layout open.
    return {
        "# log in: the settlement statement is confirmed on the way",
        "login " + s.user + "," + s.password,
        "# download the instruments",
        "misc 100",
        "# a limit buy at the offer: filled",
        "place " + newOrderCommand(filled, s, '1', 1, s.fillPrice),
        "expect message FILCST01@" + filled + "@",
        "# a limit buy under the market rests in the book, good till cancelled",
        "place " + newOrderCommand(resting, s, '1', 2, s.restPrice, '2'),
        "expect message ORDER001@" + resting + "@@@00000@@@@\x01",
        "# modify it, then cancel it",
        "modify " + modifyCommand(resting, s, 1, s.restPrice),
        "expect message MODIFY01@" + resting + "@",
        "cancel " + cancelCommand(resting, s),
        "expect message CANCEL01@" + resting + "@@@00000@@@@\x01",
        "# a price outside the day's limits: rejected by the front",
        "place " + newOrderCommand(rejected, s, '1', 1, s.rejectPrice),
        "expect message ORDER001@" + rejected + "@@@20000@",
        "# positions and the account",
        "misc 102",
        "misc 104",
    };
}

// Places a single order, G101 when lastOrderID is 100. The fill depends on the market moving, and
// its expect line has the same run.timeout as the others, so the price must be reached within that
// time.
std::vector<std::string> marketSession(const SessionSettings& s) {
    const std::string resting = "G" + std::to_string(s.lastOrderID + 1);
    return {
        "# log in: the settlement statement is confirmed on the way",
        "login " + s.user + "," + s.password,
        "# download the instruments",
        "misc 100",
        "# a limit buy under the recorded market rests in the book",
        "place " + newOrderCommand(resting, s, '1', 1, s.marketPrice),
        "expect message ORDER001@" + resting + "@@@00000@@@@\x01",
        "# the recorded market falls to it: filled at its price",
        "expect message FILCST01@" + resting + "@",
        "# positions and the account",
        "misc 102",
        "misc 104",
    };
}

}  // namespace demo
