// Test helpers for the good-till-cancel store: a fresh working directory per
// test, whole-file reads and writes, and stored lines built from their parts.
#ifndef NUVTRADE_TESTS_GTC_FILES_H
#define NUVTRADE_TESTS_GTC_FILES_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "orders/XRefMap.h"

namespace gtctest {

inline const std::string kFile = "config/GTC_China.dat";

// Makes a new directory, enters it, and on destruction goes back and removes it.
class WorkDir {
public:
    explicit WorkDir(bool withConfig = true) {
        previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "gtc-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
        std::filesystem::current_path(path);
        if (withConfig) std::filesystem::create_directory("config");
    }
    ~WorkDir() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    std::filesystem::path path;

private:
    std::filesystem::path previous;
};

inline void writeFile(const std::string& name, const std::string& content) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE(out.good()) << name;
}

inline std::optional<std::string> readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A stored line without its line end: command fields 0 to 25 (field 1 "G1",
// field 24 the validity, the others "f<index>"), the two texts and the key text.
inline std::string gtcLine(const std::string& validity, const std::string& info1, const std::string& info2,
                           const std::string& key, char separator = '@') {
    std::string line;
    for (int i = 0; i < 26; ++i) {
        if (i == 1) line += "G1";
        else if (i == 24) line += validity;
        else line += "f" + std::to_string(i);
        line += separator;
    }
    return line + info1 + separator + info2 + separator + key;
}

// The registry as a fresh process has it.
inline void startEmpty() { gXRefMap.releaseAll(); }

}  // namespace gtctest

#endif
