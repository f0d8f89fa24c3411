#include <windows.h>
// (windows.h first: the security headers need its types)
#include <aclapi.h>
#include <sddl.h>

#include <string>

#include "base/owner_only.h"

namespace owneronly {

namespace {

constexpr ACCESS_MASK kReadRights = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL | MAXIMUM_ALLOWED;

std::wstring wide(const char* utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring out(std::size_t(n > 0 ? n : 1), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
    return out;
}

bool isWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) { return IsWellKnownSid(sid, type) != FALSE; }

// The owner, the system and the administrators may read a secret file.
bool trusted(PSID sid, PSID owner) {
    return (owner != nullptr && EqualSid(sid, owner)) || isWellKnown(sid, WinLocalSystemSid) ||
           isWellKnown(sid, WinBuiltinAdministratorsSid) || isWellKnown(sid, WinCreatorOwnerSid);
}

std::string sidText(PSID sid) {
    LPSTR text = nullptr;
    if (!ConvertSidToStringSidA(sid, &text)) return "an account";
    std::string out(text);
    LocalFree(text);
    return out;
}

// The first account other than the trusted ones that an allowing entry
// gives read rights, or empty.
std::string otherReader(PACL dacl, PSID owner) {
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) continue;
        const auto* header = static_cast<ACE_HEADER*>(entry);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        PSID sid = &allowed->SidStart;
        if ((allowed->Mask & kReadRights) != 0 && !trusted(sid, owner)) return sidText(sid);
    }
    return {};
}

}  // namespace

std::string othersMayRead(const char* path) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const std::wstring name = wide(path);
    if (GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    std::string reader = dacl == nullptr ? "everyone (no ACL)" : otherReader(dacl, owner);
    LocalFree(descriptor);
    if (reader.empty()) return {};
    return "readable by others than its owner (" + reader +
           "): it holds the AuthCode; give only its owner access (icacls FILE /inheritance:r /grant:r %USERNAME%:F)";
}

}  // namespace owneronly
