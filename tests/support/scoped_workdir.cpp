/*
 * Creates a randomly named folder, makes it the process's working directory, and undoes both on
 * destruction. The working directory is shared by the whole process, so relative names, including
 * those given to writeFile and readFile, resolve inside the folder while a ScopedWorkDir lives.
 * Nested ones must end in reverse order.
 */
#include "support/scoped_workdir.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testsupport {

namespace {

std::filesystem::path parentFolder(bool inMemory) {
    std::error_code error;
    // The error_code overload makes a failed lookup count as no folder instead of throwing.
    if (inMemory && std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// A folder under parent that did not exist before, its owner's alone.
std::filesystem::path freshFolder(const std::filesystem::path& parent, const std::string& prefix) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Eight hex digits and the NUL.
        char suffix[9];
        std::snprintf(suffix, sizeof suffix, "%08x", unsigned(random()));
        const std::filesystem::path dir = parent / (prefix + suffix);
        // False means the name is already taken, so another suffix is tried; other failures throw.
        if (std::filesystem::create_directory(dir)) {
            std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace);
            return dir;
        }
    }
    throw std::runtime_error("cannot make a folder under " + parent.string());
}

}  // namespace

ScopedWorkDir::ScopedWorkDir(std::string_view tag, WorkDirOptions options)
    : previous_(std::filesystem::current_path()) {
    path_ = freshFolder(parentFolder(options.inMemory), std::string(tag) + "-");
    std::filesystem::current_path(path_);
    // Lands inside the new folder, since the working directory has just changed.
    if (options.withConfig) std::filesystem::create_directory("config");
}

ScopedWorkDir::~ScopedWorkDir() {
    std::error_code ignored;
    // Leaves first, as Windows will not remove a current directory.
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
