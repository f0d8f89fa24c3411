#include <windows.h>

#include <string>

#include "base/atomic_file.h"
#include "win32/win32_text.h"

namespace atomicfile {

namespace {

std::string narrow(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string failure(const char* step, const std::string& path, DWORD error) {
    return std::string(step) + " " + path + ": " + win32text::systemErrorText(error);
}

bool missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The file path names once every symbolic link (reparse point) is followed,
// so that a link stays a link; a path that does not exist is the file to
// create. A link whose target is missing is replaced by its target.
std::wstring followLinks(const std::wstring& path, std::string& problem) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (!missing(error)) problem = failure("cannot follow the links of", narrow(path), error);
        return path;
    }
    wchar_t final[MAX_PATH * 4];
    const DWORD n = GetFinalPathNameByHandleW(h, final, DWORD(std::size(final)), FILE_NAME_NORMALIZED);
    const DWORD error = GetLastError();
    CloseHandle(h);
    if (n == 0 || n >= std::size(final)) {
        problem = failure("cannot read the link", narrow(path), n == 0 ? error : ERROR_FILENAME_EXCED_RANGE);
        return path;
    }
    return std::wstring(final, n);
}

// Makes the temporary file new: one left by a killed writer is removed (a
// link is removed itself, never what it names), and the create fails on
// whatever appears under the name meanwhile instead of opening through it.
HANDLE createTemporary(const std::wstring& tmp, std::string& problem) {
    if (!DeleteFileW(tmp.c_str()) && !missing(GetLastError())) {
        problem = failure("cannot remove the stale", narrow(tmp), GetLastError());
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) problem = failure("cannot create", narrow(tmp), GetLastError());
    return h;
}

std::string writeTemporary(const std::wstring& tmp, std::string_view content) {
    std::string problem;
    HANDLE h = createTemporary(tmp, problem);
    if (h == INVALID_HANDLE_VALUE) return problem;
    while (!content.empty() && problem.empty()) {
        DWORD put = 0;
        const DWORD chunk = content.size() > (1u << 30) ? (1u << 30) : DWORD(content.size());
        if (!WriteFile(h, content.data(), chunk, &put, nullptr) || put == 0)
            problem = failure("cannot write", narrow(tmp), put == 0 ? ERROR_WRITE_FAULT : GetLastError());
        content.remove_prefix(put);
    }
    if (problem.empty() && !FlushFileBuffers(h)) problem = failure("cannot flush", narrow(tmp), GetLastError());
    if (!CloseHandle(h) && problem.empty()) problem = failure("cannot close", narrow(tmp), GetLastError());
    return problem;
}

// ReplaceFileW keeps the old file's security and attributes on the new one;
// a file not there yet is moved into place, taking the folder's inherited
// permissions. Both are written through before they return.
std::string moveIntoPlace(const std::wstring& tmp, const std::wstring& target) {
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ReplaceFileW(target.c_str(), tmp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return {};
    if (MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
    return failure("cannot rename over", narrow(target), GetLastError());
}

}  // namespace

Result replace(const std::string& dir, const std::string& name, std::string_view content) {
    Result result;
    const std::wstring folder = win32text::wideFromUtf8(dir);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && missing(GetLastError())) {
        result.missingDirectory = true;
        result.problem = failure("no directory", dir, ERROR_PATH_NOT_FOUND);
        return result;
    }
    const std::wstring target = followLinks(folder + L"/" + win32text::wideFromUtf8(name), result.problem);
    if (!result.problem.empty()) return result;
    const std::wstring tmp = target + L".tmp";
    result.problem = writeTemporary(tmp, content);
    if (result.problem.empty()) result.problem = moveIntoPlace(tmp, target);
    if (!result.problem.empty()) {
        DeleteFileW(tmp.c_str());
        return result;
    }
    result.replaced = true;
    return result;
}

}  // namespace atomicfile
