#include "support/fuzz_workdir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fuzzwork {

namespace {

std::string& workDirectory() {
    static std::string path;
    return path;
}

// At exit (libFuzzer ends a bounded run with exit()), so that runs leave no
// folders behind; a crash keeps its folder for a look.
void removeWorkDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(workDirectory(), ignored);
}

}  // namespace

void enterFreshDirectory() {
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/nuvtrade-fuzz-XXXXXX" : "/tmp/nuvtrade-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0 || mkdir("config", 0755) != 0) {
        std::perror("nuvtrade fuzz: working directory");
        std::abort();
    }
    workDirectory() = pattern;
    std::atexit(removeWorkDirectory);
}

void writeConfigFile(const char* name, std::string_view content) {
    std::ofstream out(std::string("config/") + name, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string readConfigFile(const char* name) {
    std::ifstream in(std::string("config/") + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace fuzzwork
