/*
 * Moves the process into a fresh folder and back again. The current directory is process-wide, so
 * relative names given to writeFile() and readFile() land in the innermost folder, and nested ones
 * must end in reverse order.
 */
#include "support/scoped_workdir.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testsupport {

namespace {

std::filesystem::path parentFolder(bool inMemory) {
    if (inMemory && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace

ScopedWorkDir::ScopedWorkDir(std::string_view tag, WorkDirOptions options)
    : previous_(std::filesystem::current_path()) {
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string and holds
    // the real name afterwards.
    std::string pattern = (parentFolder(options.inMemory) / (std::string(tag) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
    std::filesystem::current_path(path_);
    if (options.withConfig) std::filesystem::create_directory("config");
}

ScopedWorkDir::~ScopedWorkDir() {
    std::error_code ignored;
    // Left before it is removed, so the process does not stay in a deleted folder. Errors go into
    // a code because a destructor must not throw.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

bool writeFile(const std::string& name, std::string_view content) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return out.good();
}

std::optional<std::string> readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
