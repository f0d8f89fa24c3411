// The Windows side of config_file.h. Opening a file does not block there, but
// a path may name a device ("NUL", "COM1") or a pipe, so what was opened is
// checked to be a file on a disk before a byte is read; who else may read it
// is read from its ACL.
#include <windows.h>
// (windows.h first: the security headers need its types)
#include <aclapi.h>
#include <sddl.h>

#include <cstdio>

#include "session/config_file.h"
#include "win32/win32_text.h"

namespace configfile {

namespace {

Contents refused(std::string problem) {
    Contents contents;
    contents.outcome = Outcome::Refused;
    contents.problem = std::move(problem);
    return contents;
}

bool missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

std::string tooLarge(std::size_t maxBytes) { return "it is larger than " + std::to_string(maxBytes) + " bytes"; }

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

// The owner, the system and the administrators may read a secret file.
bool trusted(PSID sid, PSID owner) {
    return (owner != nullptr && EqualSid(sid, owner)) || IsWellKnownSid(sid, WinLocalSystemSid) ||
           IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || IsWellKnownSid(sid, WinCreatorOwnerSid);
}

std::string sidText(PSID sid) {
    LPSTR text = nullptr;
    if (!ConvertSidToStringSidA(sid, &text)) return "an account";
    std::string out(text);
    LocalFree(text);
    return out;
}

// The first account other than the trusted ones that an allowing entry lets
// read the file, or empty.
std::string otherReader(PACL dacl, PSID owner) {
    constexpr ACCESS_MASK kReadRights = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL | MAXIMUM_ALLOWED;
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

void noteExposure(Contents& contents, HANDLE file) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                        &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return;
    const std::string reader = dacl == nullptr ? "everyone (no ACL)" : otherReader(dacl, owner);
    LocalFree(descriptor);
    if (reader.empty()) return;
    contents.exposure = "readable by others than its owner (" + reader + ")";
    contents.narrowing = "give only its owner access (icacls FILE /inheritance:r /grant:r %USERNAME%:F)";
}

// Reads at most maxBytes + 1 bytes, to tell a file that grew past the limit.
Contents readAll(HANDLE file, std::size_t maxBytes) {
    Contents contents;
    contents.outcome = Outcome::Read;
    char chunk[4096];
    while (contents.text.size() <= maxBytes) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr))
            return refused("it cannot be read: " + win32text::systemErrorText(GetLastError()));
        if (got == 0) return contents;
        contents.text.append(chunk, got);
    }
    return refused(tooLarge(maxBytes));
}

}  // namespace

Contents read(const char* path, std::size_t maxBytes) {
    const std::wstring name = win32text::wideFromUtf8(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return missing(error) ? Contents{} : refused("it cannot be looked at: " + win32text::systemErrorText(error));
    }
    // A link is followed; one to nothing is not a missing file.
    const Handle file(CreateFileW(name.c_str(), GENERIC_READ | READ_CONTROL,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (missing(error) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return refused("it is a symbolic link to nothing there");
        return refused("it cannot be opened: " + win32text::systemErrorText(error));
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return refused("it is a device or a pipe, not a regular file");
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(file.get(), &info))
        return refused("it cannot be looked at: " + win32text::systemErrorText(GetLastError()));
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return refused("it is a directory, not a regular file");
    const unsigned long long size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > maxBytes) return refused(tooLarge(maxBytes));
    Contents contents = readAll(file.get(), maxBytes);
    if (contents.outcome == Outcome::Read) noteExposure(contents, file.get());
    return contents;
}

}  // namespace configfile
