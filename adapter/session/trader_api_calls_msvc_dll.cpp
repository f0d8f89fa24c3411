// The vendor's Windows library is built with MSVC: its two static functions
// are exported under MSVC-decorated names, which MinGW's linker cannot bind,
// so the DLL is loaded here and the names looked up. The virtual calls need
// no shim: the classes have one base, no virtual destructor and no
// overloaded virtual, for which MSVC and the Itanium ABI lay the vtable out
// alike, in declaration order; and on x64 both pass `this` and the arguments
// the same way.
//
// The decorated names, from MSVC's decoration rules:
//   ?  NAME @ CLASS @ @     the qualified name, innermost first, '@' ending
//                           each part and the whole
//   S                       public static member function
//   A                       __cdecl (the only convention on x64)
//   return type, then the parameters, '@' ending a parameter list that is
//   not void ('X' is a void list, which takes no '@'), then Z (a function
//   declared without throw() or noexcept).
//   PEAV1@                  pointer (P), 64-bit (E), to a non-const (A)
//                           class (V) named by back reference 1 (the second
//                           name of the symbol: CThostFtdcTraderApi) and '@'
//   PEBD                    pointer, 64-bit, to const (B) char (D)
//   _N                      bool (the top-level const of `const bool` is
//                           not part of the signature)
// so
//   static CThostFtdcTraderApi* CreateFtdcTraderApi(const char*)
//     ?CreateFtdcTraderApi@CThostFtdcTraderApi@@SAPEAV1@PEBD@Z
//   static CThostFtdcTraderApi* CreateFtdcTraderApi(const char*, bool)
//     ?CreateFtdcTraderApi@CThostFtdcTraderApi@@SAPEAV1@PEBD_N@Z
//   static const char* GetApiVersion()
//     ?GetApiVersion@CThostFtdcTraderApi@@SAPEBDXZ
#include <windows.h>

#include <stdexcept>
#include <string>

#include "session/trader_api_calls.h"
#include "win32/win32_text.h"

namespace {

constexpr const char* kLibrary = "thosttraderapi_se.dll";
constexpr const char* kFactoryOneArgument = "?CreateFtdcTraderApi@CThostFtdcTraderApi@@SAPEAV1@PEBD@Z";
constexpr const char* kFactoryTwoArguments = "?CreateFtdcTraderApi@CThostFtdcTraderApi@@SAPEAV1@PEBD_N@Z";
constexpr const char* kVersion = "?GetApiVersion@CThostFtdcTraderApi@@SAPEBDXZ";

using FactoryOneArgument = CThostFtdcTraderApi* (*)(const char*);
using FactoryTwoArguments = CThostFtdcTraderApi* (*)(const char*, bool);
using Version = const char* (*)();

// The factory's form the SDK's header declares: with the production-mode
// flag from 6.7.11 on.
template <class Api>
constexpr bool takesModeFlag = requires {
    static_cast<Api* (*)(const char*, bool)>(&Api::CreateFtdcTraderApi);
};
constexpr bool kTwoArgumentFactory = takesModeFlag<CThostFtdcTraderApi>;

// The folder of the adapter's own DLL, where the vendor's DLL is installed
// beside it; the system's search follows when it is not there.
std::wstring besideTheAdapter() {
    HMODULE self = nullptr;
    wchar_t path[32768];
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&besideTheAdapter), &self))
        return {};
    const DWORD n = GetModuleFileNameW(self, path, DWORD(std::size(path)));
    if (n == 0 || n >= std::size(path)) return {};
    std::wstring folder(path, n);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

struct Library {
    HMODULE module = nullptr;
    FARPROC factory = nullptr;
    Version version = nullptr;
};

FARPROC find(HMODULE module, const char* name) {
    FARPROC found = GetProcAddress(module, name);
    if (found == nullptr)
        throw std::runtime_error(std::string(kLibrary) + " has no " + name + " (the trader API's " +
                                 (name == kVersion ? "GetApiVersion" : "CreateFtdcTraderApi") + ")");
    return found;
}

// Loaded once, on first use, and kept for the process.
const Library& library() {
    static const Library loaded = [] {
        Library l;
        const std::wstring beside = besideTheAdapter() + L"thosttraderapi_se.dll";
        l.module = LoadLibraryExW(beside.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (l.module == nullptr) l.module = LoadLibraryW(L"thosttraderapi_se.dll");
        if (l.module == nullptr)
            throw std::runtime_error(std::string("cannot load ") + kLibrary + ": " +
                                     win32text::systemErrorText(GetLastError()));
        l.factory = find(l.module, kTwoArgumentFactory ? kFactoryTwoArguments : kFactoryOneArgument);
        l.version = reinterpret_cast<Version>(reinterpret_cast<void*>(find(l.module, kVersion)));
        return l;
    }();
    return loaded;
}

}  // namespace

CThostFtdcTraderApi* createTraderApi(const char* flowPath) {
    const FARPROC factory = library().factory;
    if constexpr (kTwoArgumentFactory) {
#if defined(NUVTRADE_CTP_SDK_EVALUATION)
        constexpr bool productionMode = false;
#else
        constexpr bool productionMode = true;
#endif
        return reinterpret_cast<FactoryTwoArguments>(reinterpret_cast<void*>(factory))(flowPath, productionMode);
    } else {
        return reinterpret_cast<FactoryOneArgument>(reinterpret_cast<void*>(factory))(flowPath);
    }
}

const char* traderApiVersion() { return library().version(); }
