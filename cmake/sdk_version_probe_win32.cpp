// Run at configure time in the SDK folder of a Windows build (under Wine when
// cross-compiling): loads the vendor's MSVC-built thosttraderapi_se.dll from
// there and prints its GetApiVersion text as a C++ string literal. The DLL
// exports the function only under its MSVC-decorated name, the one the
// adapter looks up (adapter/session/trader_api_calls_msvc_dll.cpp).
#include <windows.h>

#include <cstdio>

#include "sdk_version_literal.h"

int main() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetFullPathNameW(L"thosttraderapi_se.dll", MAX_PATH, path, nullptr);
    if (length == 0 || length >= MAX_PATH) return 1;
    HMODULE library = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load thosttraderapi_se.dll (error %lu)\n", GetLastError());
        return 1;
    }
    using Version = const char* (*)();
    const FARPROC found = GetProcAddress(library, "?GetApiVersion@CThostFtdcTraderApi@@SAPEBDXZ");
    if (found == nullptr) {
        std::fprintf(stderr, "thosttraderapi_se.dll has no ?GetApiVersion@CThostFtdcTraderApi@@SAPEBDXZ\n");
        return 1;
    }
    return printVersionLiteral(reinterpret_cast<Version>(reinterpret_cast<void*>(found))());
}
