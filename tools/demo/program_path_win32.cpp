/*
 * Asks Windows for the running executable's path; a result that fills the buffer may be cut short,
 * so it counts as failure.
 */
#include <windows.h>

#include "demo/program_path.h"

namespace demo {

std::filesystem::path programPath() {
    wchar_t path[32768];
    const DWORD n = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    return n == 0 || n >= std::size(path) ? std::filesystem::path() : std::filesystem::path(path, path + n);
}

}  // namespace demo
