/*
 * Keeps the journal on a Windows file handle whose file pointer is the place of the next append.
 * Opening leaves the pointer at the start, so readAll must run before the first append to an
 * existing file; it ends by moving the pointer to the end. Failures throw with the system's text,
 * except in append and sync, which return false and leave the reason for lastError.
 */
#include "simfront/journal_file.h"

#include <windows.h>

#include <stdexcept>

#include "win32/win32_text.h"

namespace simfront {
namespace {

std::runtime_error failure(const char* what, const std::string& path) {
    return std::runtime_error(std::string(what) + " " + path + ": " + win32text::systemErrorText(GetLastError()));
}

HANDLE handleOf(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

bool seekTo(HANDLE file, LONGLONG at, DWORD from) {
    LARGE_INTEGER distance;
    distance.QuadPart = at;
    return SetFilePointerEx(file, distance, nullptr, from) != 0;
}

}  // namespace

// The file takes the folder's inherited permissions, as the project's other
// files on Windows do (its folder is the operator's to keep private); a
// reparse point standing at its name is opened as itself, not followed.
JournalFile::JournalFile(std::string path) : path_(std::move(path)) {
    // Sharing for reading only makes a second open for writing fail while this handle is open, so
    // two servers cannot write one journal.
    const HANDLE file =
        CreateFileW(win32text::wideFromUtf8(path_).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw failure("cannot open the journal", path_);
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

JournalFile::~JournalFile() {
    FlushFileBuffers(handleOf(handle_));
    CloseHandle(handleOf(handle_));
}

std::vector<uint8_t> JournalFile::readAll() {
    const HANDLE file = handleOf(handle_);
    std::vector<uint8_t> all;
    if (!seekTo(file, 0, FILE_BEGIN)) throw failure("cannot read the journal", path_);
    uint8_t chunk[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &n, nullptr)) throw failure("cannot read the journal", path_);
        // A successful read of zero bytes marks the end of the file.
        if (n == 0) break;
        all.insert(all.end(), chunk, chunk + n);
    }
    if (!seekTo(file, 0, FILE_END)) throw failure("cannot append to the journal", path_);
    return all;
}

void JournalFile::cutAt(std::size_t size) {
    const HANDLE file = handleOf(handle_);
    // SetEndOfFile cuts at the file pointer, so the seek must come first; it also leaves the
    // pointer where the next append goes.
    if (!seekTo(file, LONGLONG(size), FILE_BEGIN) || !SetEndOfFile(file))
        throw failure("cannot cut the journal", path_);
}

bool JournalFile::append(const uint8_t* data, std::size_t size) {
    const HANDLE file = handleOf(handle_);
    LARGE_INTEGER before{};
    const LARGE_INTEGER none{};
    // A move by zero changes nothing and reports the current position, to return to if the write
    // fails.
    const bool known = SetFilePointerEx(file, none, &before, FILE_CURRENT) != 0;
    DWORD n = 0;
    // WriteFile counts in a DWORD, so a larger size is refused before anything is written.
    const bool written = size <= MAXDWORD && WriteFile(file, data, DWORD(size), &n, nullptr) && n == size;
    if (!written && known) {
        // Taking the write back may replace the last error, which the caller still wants to log.
        const DWORD saved = GetLastError();
        if (seekTo(file, before.QuadPart, FILE_BEGIN)) SetEndOfFile(file);
        SetLastError(saved);
    }
    return written;
}

// The folder's inherited permissions stand (see the constructor).
void JournalFile::makeOwnerOnly() {}

bool JournalFile::sync() { return FlushFileBuffers(handleOf(handle_)) != 0; }

std::string JournalFile::lastError() const { return win32text::systemErrorText(GetLastError()); }

}  // namespace simfront
