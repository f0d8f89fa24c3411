/*
 * Turns key=value text into a FrontConfig and sorts what is wrong with it into two grades. A
 * warning (unknown key, line without '=', repeated key, exposed AuthCode) is collected and reading
 * goes on; a problem ends the parse at once, leaving a config that is only partly filled, so
 * problem must be looked at before the other fields are used. readFrontConfig() gets the text
 * through configfile::read() and hands it to parseFrontConfig(), which passes each line to
 * warnOfRepeat() and storeValue() and checks the AppID and AuthCode pair last, since the two may
 * come in either order.
 */
#include "session/front_config.h"

#include <map>
#include <sstream>

#include "ThostFtdcUserApiStruct.h"
#include "session/config_file.h"

namespace {

// Longest values: the record field each goes to, less its NUL.
constexpr std::size_t kAppIDChars = sizeof(CThostFtdcReqAuthenticateField::AppID) - 1;
constexpr std::size_t kAuthCodeChars = sizeof(CThostFtdcReqAuthenticateField::AuthCode) - 1;
constexpr std::size_t kProductInfoChars = sizeof(CThostFtdcReqAuthenticateField::UserProductInfo) - 1;
// Front addresses and the flow path reach the API as plain texts.
constexpr std::size_t kAddressChars = 255;
constexpr std::size_t kFlowPathChars = 255;

std::string trimmed(const std::string& text) {
    // '\r' counts as a blank because getline() removes only the '\n' of a Windows line ending;
    // left in place it would become part of the value.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string tooLong(const std::string& key, std::size_t limit) {
    return key + " is longer than " + std::to_string(limit) + " bytes";
}

// Digits alone, within 1 to kLongestAuthTimeoutMs.
bool readTimeout(const std::string& value, int& timeoutMs) {
    // The six-character limit comes before stoi(), which throws on a number too big for int:
    // 999999 still fits and is then refused by the range check. Leading zeros count, so "0010000"
    // is refused for its seven characters.
    if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos) return false;
    const int read = std::stoi(value);
    if (read < 1 || read > kLongestAuthTimeoutMs) return false;
    timeoutMs = read;
    return true;
}

// Stores one key's value; false with config.problem set when it is refused.
bool storeValue(FrontConfig& config, const std::string& key, const std::string& value, int line) {
    struct Text {
        const char* key;
        std::string* target;
        std::size_t limit;
    };
    const Text texts[] = {{"AppID", &config.appID, kAppIDChars},
                          {"AuthCode", &config.authCode, kAuthCodeChars},
                          {"UserProductInfo", &config.userProductInfo, kProductInfoChars},
                          {"FlowPath", &config.flowPath, kFlowPathChars}};
    for (const Text& text : texts) {
        if (key != text.key) continue;
        if (value.size() > text.limit) config.problem = tooLong(key, text.limit);
        *text.target = value;
        // An empty problem stands for success here, which holds because the caller stops at the
        // first problem and so never enters with one already set.
        return config.problem.empty();
    }
    if (key == "FrontAddress") {
        if (value.size() > kAddressChars) config.problem = tooLong(key, kAddressChars);
        // Appended rather than assigned, so repeated lines add up in the order they are read.
        config.frontAddresses.push_back(value);
    } else if (key == "AuthTimeoutMs") {
        if (!readTimeout(value, config.authTimeoutMs)) {
            config.problem = "AuthTimeoutMs must be a whole number of milliseconds from 1 to " +
                             std::to_string(kLongestAuthTimeoutMs);
        }
    } else if (key == "GTCTimeCondition") {
        if (value != "GTC" && value != "GFD") config.problem = "GTCTimeCondition must be GTC or GFD";
        config.validityTwoAsGFD = value == "GFD";
    } else {
        config.warnings.push_back("line " + std::to_string(line) + ": unknown key " + key + ", ignored");
    }
    return config.problem.empty();
}

// A key that takes one value, given again: the later value is used, as it
// always was, and the earlier one is named.
void warnOfRepeat(FrontConfig& config, std::map<std::string, int>& firstLineOf, const std::string& key, int line) {
    // FrontAddress is left out because repeating it is legitimate. A new key that storeValue()
    // overwrites on repetition belongs in this list, or its second value would replace the first
    // without a warning.
    static const char* const singleKeys[] = {"AppID",    "AuthCode",         "UserProductInfo",
                                             "FlowPath", "GTCTimeCondition", "AuthTimeoutMs"};
    bool single = false;
    for (const char* k : singleKeys) single = single || key == k;
    if (!single) return;
    const auto [first, isNew] = firstLineOf.emplace(key, line);
    if (isNew) return;
    config.warnings.push_back("line " + std::to_string(line) + ": " + key + " is given again (first on line " +
                              std::to_string(first->second) + "); this later value is used");
}

// AppID and AuthCode work only together.
void checkAuthentication(FrontConfig& config) {
    if (!config.problem.empty()) return;
    // Both empty passes and means no authentication; "AppID=" with nothing after it counts as not
    // given.
    if (config.appID.empty() && !config.authCode.empty()) config.problem = "AuthCode is given without AppID";
    if (!config.appID.empty() && config.authCode.empty()) config.problem = "AppID is given without AuthCode";
}

}  // namespace

FrontConfig parseFrontConfig(const std::string& text) {
    FrontConfig config;
    config.present = true;
    std::map<std::string, int> firstLineOf;
    // Windows editors (Notepad among them) start a UTF-8 file with a byte
    // order mark; read as text it would make the first key unknown.
    static const char kUtf8Bom[] = "\xEF\xBB\xBF";
    // compare() clamps its range to the text's length, so an empty or one-byte text simply
    // compares unequal.
    const bool marked = text.compare(0, 3, kUtf8Bom) == 0;
    std::istringstream lines(marked ? text.substr(3) : text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;
        // Only the first '=' splits the line, so a value may itself contain that character:
        // "AuthCode=ab=c" gives "ab=c".
        const std::size_t equals = content.find('=');
        if (equals == std::string::npos) {
            // Only the line number is reported, as the line's text might hold a mistyped secret.
            config.warnings.push_back("line " + std::to_string(number) + ": no '=', ignored");
            continue;
        }
        const std::string key = trimmed(content.substr(0, equals));
        warnOfRepeat(config, firstLineOf, key, number);
        if (!storeValue(config, key, trimmed(content.substr(equals + 1)), number)) {
            config.problem = "line " + std::to_string(number) + ": " + config.problem;
            return config;
        }
    }
    checkAuthentication(config);
    return config;
}

FrontConfig readFrontConfig(const char* path) {
    const configfile::Contents file = configfile::read(path);
    if (file.outcome == configfile::Outcome::Absent) return FrontConfig{};
    if (file.outcome == configfile::Outcome::Refused) {
        FrontConfig config;
        // Set although nothing could be read, so that a refusal is not mistaken for a missing
        // file.
        config.present = true;
        config.problem = file.problem;
        return config;
    }
    FrontConfig config = parseFrontConfig(file.text);
    // Only the AuthCode is a secret here: a file without one is not warned of.
    if (!file.exposure.empty() && !config.authCode.empty())
        config.warnings.push_back(file.exposure + ": it holds the AuthCode; " + file.narrowing);
    return config;
}
