/*
 * Splits the query of a front address into pairs at each '&', applies those that are the client's
 * own and rebuilds the address from the rest. The helpers return whether the key is the client's,
 * even when its value is bad; a bad value is reported only through `why`.
 */
#include "client_settings.h"

#include <vector>

namespace nuvtrade {
namespace {

bool applyDelivery(const std::string& value, ClientSettings& settings, std::string& why) {
    if (value == "client" || value == "reader")
        settings.deliverOnReader = value == "reader";
    else
        why = "client setting delivery=" + value + ": expected client or reader";
    return true;
}

bool applySetting(const std::string& key, const std::string& value, ClientSettings& settings, std::string& why) {
    if (key == "delivery") return applyDelivery(value, settings, why);
    if (key != "wait") return false;
    if (value == "sleep")
        settings.wait = WaitPolicy::Sleep;
    else if (value == "adaptive")
        settings.wait = WaitPolicy::Adaptive;
    else if (value == "spin")
        settings.wait = WaitPolicy::Spin;
    else
        why = "client setting wait=" + value + ": expected sleep, adaptive or spin";
    return true;
}

}  // namespace

bool takeClientSettings(std::string& address, ClientSettings& settings, std::string& why) {
    std::size_t query = address.find('?');
    if (query == std::string::npos) return true;
    std::string kept;
    std::size_t at = query + 1;
    bool taken = false;
    while (at <= address.size()) {
        std::size_t end = address.find('&', at);
        if (end == std::string::npos) end = address.size();
        std::string pair = address.substr(at, end - at);
        std::size_t eq = pair.find('=');
        bool ours = eq != std::string::npos && applySetting(pair.substr(0, eq), pair.substr(eq + 1), settings, why);
        // `why` must come in empty, or the first pair already fails. On failure the address is
        // untouched, but settings from earlier pairs stay applied.
        if (!why.empty()) return false;
        if (ours)
            taken = true;
        else if (!pair.empty())
            kept += (kept.empty() ? "" : "&") + pair;
        at = end + 1;
    }
    if (taken) address = address.substr(0, query) + (kept.empty() ? "" : "?" + kept);
    return true;
}

}  // namespace nuvtrade
