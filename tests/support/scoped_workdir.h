// A working directory of its own for a test, benchmark or fuzzer: made fresh,
// entered, and on destruction left and removed. Tests keep one per test; a
// fuzzer keeps one for the whole process (a static, removed at exit).
#ifndef NUVTRADE_TESTS_SUPPORT_SCOPED_WORKDIR_H
#define NUVTRADE_TESTS_SUPPORT_SCOPED_WORKDIR_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

struct WorkDirOptions {
    // Makes the config folder the adapter reads and writes its files in.
    bool withConfig = true;
    // Below /dev/shm when it is writable: the store flushes every file it
    // writes, which costs a fuzzer most of its speed on a disk.
    bool inMemory = false;
};

class ScopedWorkDir {
public:
    // tag names the folder ("<tag>-XXXXXX") so that one left by a crash says
    // whose it was. Throws std::runtime_error when it cannot be made.
    explicit ScopedWorkDir(std::string_view tag, WorkDirOptions options = {});
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Replaces the file with content, byte for byte; false when it cannot be written.
bool writeFile(const std::string& name, std::string_view content);
// The whole file, or nothing when it cannot be opened.
std::optional<std::string> readFile(const std::string& name);

}  // namespace testsupport

#endif
