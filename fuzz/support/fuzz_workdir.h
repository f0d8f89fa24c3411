// The fuzzers' working directory: a fresh one with a config folder, on tmpfs
// when the machine has one (the store flushes each file it writes).
#ifndef NUVTRADE_FUZZ_WORKDIR_H
#define NUVTRADE_FUZZ_WORKDIR_H

#include <string>
#include <string_view>

namespace fuzzwork {

// Creates the directory and enters it; call once, before the adapter starts.
// The directory is removed when the process exits normally.
void enterFreshDirectory();

// Replaces config/<name> with content.
void writeConfigFile(const char* name, std::string_view content);
// config/<name>, or "" when it is missing.
std::string readConfigFile(const char* name);

}  // namespace fuzzwork

#endif
