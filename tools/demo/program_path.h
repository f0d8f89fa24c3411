// Where this program's file is: /proc/self/exe on Linux
// (program_path_posix.cpp), GetModuleFileNameW on Windows
// (program_path_win32.cpp). Empty when the system does not say.
#ifndef NUVTRADE_TOOLS_PROGRAM_PATH_H
#define NUVTRADE_TOOLS_PROGRAM_PATH_H

#include <filesystem>

namespace demo {

std::filesystem::path programPath();

}  // namespace demo

#endif
