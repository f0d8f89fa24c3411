// Windows: each missing folder of the path is made; it takes its parent's
// inherited permissions, as the adapter's other files on Windows do.
#include <filesystem>
#include <system_error>

#include "session/flow_folder.h"

bool makeFlowFolder(const std::string& path, std::string& problem) {
    const std::filesystem::path folder(path);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        problem = "\"" + path + "\" cannot be made: " + error.message();
        return false;
    }
    if (!std::filesystem::is_directory(folder, error)) {
        problem = "\"" + path + "\" is not a folder";
        return false;
    }
    return true;
}
