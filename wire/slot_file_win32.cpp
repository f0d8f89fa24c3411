/*
 * Implements the slot file over a Win32 handle kept as an integer, where -1, the value of
 * INVALID_HANDLE_VALUE, means none is open. Reads, writes and locks take their position from an
 * OVERLAPPED built by at, so none of them depends on the handle's file pointer. A failed
 * read-write open or write has its error code turned into text by reason.
 */
#include <windows.h>

#include "wire/slot_file.h"

namespace wire {

namespace {

// Where the slots' locks sit: far past any slot, so that the mandatory
// locks never stop a read of the slots themselves.
constexpr std::uint64_t kLockBase = std::uint64_t(1) << 62;

HANDLE handleOf(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// The first conversion only measures and the second fills a string of that size. The length is
// passed explicitly, so no terminator is counted; empty or unconvertible input gives an empty
// string.
std::wstring wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string reason(DWORD error) {
    char text[256] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                             MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof text, nullptr);
    // System messages end in a full stop and a line break, cut here so that the code can follow on
    // the same line, as in "Access is denied (5)".
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ' || text[n - 1] == '.'))
        text[--n] = '\0';
    return (n > 0 ? std::string(text) : std::string("error")) + " (" + std::to_string(error) + ")";
}

// Splits the 64-bit offset into its two halves: kLockBase + 3 gives Offset 3 and OffsetHigh
// 0x40000000.
OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED o = {};
    o.Offset = DWORD(offset & 0xFFFFFFFFu);
    o.OffsetHigh = DWORD(offset >> 32);
    return o;
}

// A reparse point at path is opened itself, never followed; such a file is
// refused as a link is on Linux.
HANDLE openFile(const std::string& path, DWORD access, DWORD disposition) {
    HANDLE h = CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return h;
    BY_HANDLE_FILE_INFORMATION info = {};
    if (GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        CloseHandle(h);
        // Set after CloseHandle, so that the caller's GetLastError finds this reason and not one
        // left by the close.
        SetLastError(ERROR_CANT_ACCESS_FILE);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

}  // namespace

SlotFile::~SlotFile() {
    if (handle_ != -1) CloseHandle(handleOf(handle_));
}

bool SlotFile::openReadWrite(const std::string& path, std::string& why) {
    HANDLE h = openFile(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (h == INVALID_HANDLE_VALUE) {
        why = reason(GetLastError());
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    return true;
}

bool SlotFile::openReadOnly(const std::string& path) {
    HANDLE h = openFile(path, GENERIC_READ, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) return false;
    handle_ = reinterpret_cast<std::intptr_t>(h);
    return true;
}

bool SlotFile::isOpen() const { return handle_ != -1; }

long long SlotFile::readAt(void* buffer, std::size_t size, std::uint64_t offset) {
    OVERLAPPED o = at(offset);
    DWORD got = 0;
    if (ReadFile(handleOf(handle_), buffer, DWORD(size), &got, &o)) return got;
    // With an explicit offset, a read starting at the end of the file fails with this error; it
    // becomes 0, the same answer pread gives on Linux.
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

long long SlotFile::writeAt(const void* bytes, std::size_t size, std::uint64_t offset, std::string& why) {
    OVERLAPPED o = at(offset);
    DWORD put = 0;
    if (WriteFile(handleOf(handle_), bytes, DWORD(size), &put, &o)) return put;
    why = reason(GetLastError());
    return -1;
}

bool SlotFile::holdSlot(int index, std::size_t) {
    // One byte stands for the whole slot, so the slot size plays no part. A slot held through
    // another handle gives false at once, without waiting.
    OVERLAPPED o = at(kLockBase + std::uint64_t(index));
    return LockFileEx(handleOf(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o) != 0;
}

void SlotFile::flush() { FlushFileBuffers(handleOf(handle_)); }

}  // namespace wire
