// The broker and its investors as the accounts file describes them.
#ifndef NUVTRADE_SIMFRONT_ACCOUNTS_FILE_H
#define NUVTRADE_SIMFRONT_ACCOUNTS_FILE_H

#include <string>
#include <vector>

namespace simfront {

// A position carried over from the previous trading day.
struct SeedPosition {
    std::string instrument;
    char direction = '2';  // THOST_FTDC_PD_Long or THOST_FTDC_PD_Short
    int volume = 0;
    double price = 0;  // average open price
};

struct InvestorSeed {
    std::string id;
    std::string password;
    // Client authentication the front requires of this investor; both empty:
    // none required.
    std::string appId;
    std::string authCode;
    double funds = 0;  // balance at the start of the day
    std::vector<SeedPosition> positions;
};

struct AccountsData {
    std::string broker;
    std::vector<InvestorSeed> investors;
};

// Reads the accounts TOML text. Throws std::runtime_error on a malformed file
// or a missing field; the message never carries a password or an auth code.
AccountsData parseAccounts(const std::string& tomlText);

}  // namespace simfront

#endif
