/*
 * Sets and checks who may read a file on Windows, and supplies the error texts and file cases that
 * tests expect there. letOthersRead first has setAcl replace the file's ACL, then has
 * everyoneReads look at the result, and succeeds only when that matches the request. Paths come in
 * as UTF-8 and go through wide, because the security calls used here take UTF-16.
 */
#include <windows.h>
// (windows.h first: the security headers need its types)
#include <aclapi.h>

#include <filesystem>
#include <system_error>

#include "support/platform_files.h"
#include "win32/win32_text.h"

namespace testsupport {

namespace {

std::wstring wide(const std::string& utf8) { return win32text::wideFromUtf8(utf8); }

// An ACL of the owner (full access) and, when asked, Everyone reading; not
// inherited from the folder.
bool setAcl(const std::string& path, bool everyoneReads) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    // A TOKEN_USER with the longest possible SID (68 bytes) fits, so no first call is needed to
    // ask for the size.
    char buffer[256];
    DWORD size = 0;
    const bool gotUser = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) != 0;
    CloseHandle(token);
    if (!gotUser) return false;
    // The SID lies inside buffer, so it stays valid after the token is closed, but not beyond this
    // function.
    PSID user = reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid;
    BYTE everyoneSid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof everyoneSid;
    if (!CreateWellKnownSid(WinWorldSid, nullptr, everyoneSid, &sidSize)) return false;
    EXPLICIT_ACCESS_W entries[2] = {};
    entries[0].grfAccessPermissions = GENERIC_ALL;
    entries[0].grfAccessMode = SET_ACCESS;
    entries[0].Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entries[0].Trustee.ptstrName = static_cast<LPWSTR>(user);
    // Copies the access mode and the SID form; only the rights and the trustee differ.
    entries[1] = entries[0];
    entries[1].grfAccessPermissions = GENERIC_READ;
    entries[1].Trustee.ptstrName = static_cast<LPWSTR>(static_cast<void*>(everyoneSid));
    PACL acl = nullptr;
    // No old ACL is passed in, so the new one holds just these entries: the owner's, or the
    // owner's and Everyone's.
    if (SetEntriesInAclW(everyoneReads ? 2 : 1, entries, nullptr, &acl) != ERROR_SUCCESS) return false;
    std::wstring name = wide(path);
    // The PROTECTED flag shuts out the folder's inheritable entries, which could otherwise still
    // let Everyone read.
    const DWORD result = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                               nullptr, acl, nullptr);
    LocalFree(acl);
    return result == ERROR_SUCCESS;
}

// Whether the file's ACL lets Everyone read it.
bool everyoneReads(const std::string& path) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(wide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // A null DACL grants everyone full access, while one with no entries grants nothing.
    bool reads = dacl == nullptr;
    for (DWORD i = 0; dacl != nullptr && i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry) || static_cast<ACE_HEADER*>(entry)->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        // Generic rights are normally stored as file-specific ones, so either form counts as
        // reading.
        if (IsWellKnownSid(&allowed->SidStart, WinWorldSid) && (allowed->Mask & (FILE_READ_DATA | GENERIC_READ)) != 0)
            reads = true;
    }
    // dacl points into descriptor, so this frees both and has to wait until the loop is done.
    LocalFree(descriptor);
    return reads;
}

}  // namespace

// Wine accepts an ACL and keeps none (it shows one made from the file's
// POSIX mode), so the result is what the file's ACL says afterwards.
bool letOthersRead(const std::string& path, bool othersMayRead) {
    return setAcl(path, othersMayRead) && everyoneReads(path) == othersMayRead;
}

std::string othersMayReadWarning() {
    return "readable by others than its owner (S-1-1-0): it holds the AuthCode; give only its owner access "
           "(icacls FILE /inheritance:r /grant:r %USERNAME%:F)";
}

// As the adapter words an error, from the same helper.
std::string reasonNoSuchFolder() { return win32text::systemErrorText(ERROR_PATH_NOT_FOUND); }
std::string reasonFolderInTheWay() { return win32text::systemErrorText(ERROR_ACCESS_DENIED); }
const bool kFilesHaveModeBits = false;

std::vector<NotAFile> notAFileCases() {
    return {
        {"folder", [](const char* path) { std::filesystem::create_directory(path); },
         "it is a directory, not a regular file"},
    };
}

bool canMakeSymlinks() {
    const std::filesystem::path probe = std::filesystem::temp_directory_path() / "nuvtrade-symlink-probe";
    std::error_code error;
    // A link left by an earlier run would make the creation fail and look like a missing
    // privilege.
    std::filesystem::remove(probe, error);
    std::filesystem::create_symlink("nowhere", probe, error);
    const bool made = !error;
    std::filesystem::remove(probe, error);
    return made;
}

}  // namespace testsupport
