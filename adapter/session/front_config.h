// The front config file, config/NUVFront.cfg: what production fronts ask of a
// client beyond the login (client authentication), more front addresses, the
// flow path and how validity 2 is sent. Without the file the session is the
// plain one: no authentication, the one address given to init.
#ifndef NUVTRADE_SESSION_FRONT_CONFIG_H
#define NUVTRADE_SESSION_FRONT_CONFIG_H

#include <string>
#include <vector>

// key=value lines; '#' starts a comment line; blanks around keys and values
// are dropped. Keys: AppID, AuthCode, UserProductInfo (client authentication:
// AppID and AuthCode together), FrontAddress (repeatable: registered after the
// init address, in file order), FlowPath, GTCTimeCondition (GTC or GFD: the
// front's time condition for validity 2), AuthTimeoutMs (how long a login
// waits for the authentication's answer, 1 to 600000 ms; 10000 by default).
// Below the working directory, beside the contracts and GTC files.
inline constexpr const char* kFrontConfigPath = "config/NUVFront.cfg";

// A front that answers an authentication does so within a second or two; ten
// leave room for a slow one without leaving the host waiting for ever.
inline constexpr int kDefaultAuthTimeoutMs = 10000;
inline constexpr int kLongestAuthTimeoutMs = 600000;

struct FrontConfig {
    bool present = false;               // the file was there
    std::string problem;                // set: the file is refused (names the key, never a value)
    std::vector<std::string> warnings;  // logged; the file is still used
    std::string appID;
    std::string authCode;  // a secret: never logged, echoed or written
    std::string userProductInfo;
    std::vector<std::string> frontAddresses;
    std::string flowPath;
    bool validityTwoAsGFD = false;
    int authTimeoutMs = kDefaultAuthTimeoutMs;

    bool authenticates() const { return !appID.empty(); }
};

// The file's text read into a config. Values longer than their record fields
// are refused by name.
FrontConfig parseFrontConfig(const std::string& text);

// Reads the file at path (config_file.h): a missing file gives a config with
// present false; one that is there but cannot be read as a file (a folder, a
// FIFO, a device, a link to nothing, no permission, over 64 KiB) a config
// whose problem says why. A file that the group or others may read adds a
// warning, and so does a key that takes one value given twice.
FrontConfig readFrontConfig(const char* path);

#endif
