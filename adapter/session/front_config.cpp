#include "session/front_config.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ThostFtdcUserApiStruct.h"
#include "base/owner_only.h"

namespace {

// Longest values: the record field each goes to, less its NUL.
constexpr std::size_t kAppIDChars = sizeof(CThostFtdcReqAuthenticateField::AppID) - 1;
constexpr std::size_t kAuthCodeChars = sizeof(CThostFtdcReqAuthenticateField::AuthCode) - 1;
constexpr std::size_t kProductInfoChars = sizeof(CThostFtdcReqAuthenticateField::UserProductInfo) - 1;
// Front addresses and the flow path reach the API as plain texts.
constexpr std::size_t kAddressChars = 255;
constexpr std::size_t kFlowPathChars = 255;

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string tooLong(const std::string& key, std::size_t limit) {
    return key + " is longer than " + std::to_string(limit) + " bytes";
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
        return config.problem.empty();
    }
    if (key == "FrontAddress") {
        if (value.size() > kAddressChars) config.problem = tooLong(key, kAddressChars);
        config.frontAddresses.push_back(value);
    } else if (key == "GTCTimeCondition") {
        if (value != "GTC" && value != "GFD") config.problem = "GTCTimeCondition must be GTC or GFD";
        config.validityTwoAsGFD = value == "GFD";
    } else {
        config.warnings.push_back("line " + std::to_string(line) + ": unknown key " + key + ", ignored");
    }
    return config.problem.empty();
}

// AppID and AuthCode work only together.
void checkAuthentication(FrontConfig& config) {
    if (!config.problem.empty()) return;
    if (config.appID.empty() && !config.authCode.empty()) config.problem = "AuthCode is given without AppID";
    if (!config.appID.empty() && config.authCode.empty()) config.problem = "AppID is given without AuthCode";
}

}  // namespace

FrontConfig parseFrontConfig(const std::string& text) {
    FrontConfig config;
    config.present = true;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;
        const std::size_t equals = content.find('=');
        if (equals == std::string::npos) {
            config.warnings.push_back("line " + std::to_string(number) + ": no '=', ignored");
            continue;
        }
        const std::string key = trimmed(content.substr(0, equals));
        if (!storeValue(config, key, trimmed(content.substr(equals + 1)), number)) {
            config.problem = "line " + std::to_string(number) + ": " + config.problem;
            return config;
        }
    }
    checkAuthentication(config);
    return config;
}

FrontConfig readFrontConfig(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return FrontConfig{};
    std::ostringstream text;
    text << file.rdbuf();
    FrontConfig config = parseFrontConfig(text.str());
    if (std::string warning = owneronly::othersMayRead(path); !warning.empty()) config.warnings.push_back(warning);
    return config;
}
