// The Windows side of flow_file_io.h. The file is opened with CreateFileW
// (a reparse point at the path is refused, as a symbolic link is on Linux)
// and kept as a C runtime descriptor. LockFileEx's locks are mandatory, so a
// lock on the slots' own bytes would stop other clients' reads of them: each
// range is locked at the same offset past kLockBase instead, far beyond any
// file, where only the locks meet. Like the POSIX locks they go with the
// handle, when the file is closed or its process ends.
#include "flow_file_io.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "win32/win32_text.h"

namespace nuvtrade {

namespace {

constexpr uint64_t kLockBase = uint64_t(1) << 62;

OVERLAPPED at(uint64_t offset) {
    OVERLAPPED o = {};
    o.Offset = DWORD(offset & 0xFFFFFFFFu);
    o.OffsetHigh = DWORD(offset >> 32);
    return o;
}

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The open file as a descriptor, or -1 with the system's error set.
int open(const std::string& path, DWORD access, DWORD disposition) {
    HANDLE h = CreateFileW(win32text::wideFromUtf8(path).c_str(), access,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return -1;
    BY_HANDLE_FILE_INFORMATION info = {};
    if (GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        CloseHandle(h);
        SetLastError(ERROR_CANT_ACCESS_FILE);
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), access == GENERIC_READ ? _O_RDONLY : _O_RDWR);
    if (fd < 0) CloseHandle(h);
    return fd;
}

}  // namespace

FlowFileIo::~FlowFileIo() {
    if (fd_ >= 0) _close(fd_);  // closes the handle, which gives the locks back
}

bool FlowFileIo::openForWriting(const std::string& path, std::string& why) {
    fd_ = open(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (fd_ >= 0) return true;
    why = win32text::systemErrorText(GetLastError());
    return false;
}

bool FlowFileIo::openForReading(const std::string& path) {
    fd_ = open(path, GENERIC_READ, OPEN_EXISTING);
    return fd_ >= 0;
}

std::vector<unsigned char> FlowFileIo::readAll(std::size_t most) const {
    std::vector<unsigned char> bytes;
    if (fd_ < 0) return bytes;
    unsigned char buffer[4096];
    uint64_t offset = 0;
    DWORD got = 0;
    for (;;) {
        if (bytes.size() >= most) break;
        OVERLAPPED o = at(offset);
        if (!ReadFile(handleOf(fd_), buffer, sizeof buffer, &got, &o) || got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
        offset += got;
    }
    return bytes;
}

bool FlowFileIo::lockRange(uint64_t offset, uint64_t length) {
    OVERLAPPED o = at(kLockBase + offset);
    return LockFileEx(handleOf(fd_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                      DWORD(length & 0xFFFFFFFFu), DWORD(length >> 32), &o) != 0;
}

bool FlowFileIo::writeAt(const unsigned char* bytes, std::size_t size, uint64_t offset, std::string& why) {
    OVERLAPPED o = at(offset);
    DWORD put = 0;
    if (WriteFile(handleOf(fd_), bytes, DWORD(size), &put, &o) && put == size) return true;
    why = put == size ? win32text::systemErrorText(GetLastError()) : "short write";
    return false;
}

void FlowFileIo::flushToDisk() {
    if (fd_ >= 0) FlushFileBuffers(handleOf(fd_));
}

// Every write is a WriteFile.
bool FlowFileIo::maps(uint64_t, std::size_t) const { return false; }

}  // namespace nuvtrade
