/*
 * Reads the link /proc/self/exe, with the error_code overload so that failure gives an empty path,
 * not an exception.
 */
#include "demo/program_path.h"

namespace demo {

std::filesystem::path programPath() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

}  // namespace demo
