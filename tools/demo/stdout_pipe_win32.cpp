/*
 * Hands the calls to the Microsoft C runtime, asking for binary mode wherever newlines could be
 * translated: descriptors 1 and 2, the pipe and the opened stream.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "demo/stdout_pipe.h"

namespace demo::fd {

void prepareStandardStreams() {
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
}
int duplicate(int fd) { return ::_dup(fd); }
// _dup2 returns 0 on success where POSIX dup2 returns the target, so callers can test for -1 but
// not compare with target.
int duplicateOnto(int fd, int target) { return ::_dup2(fd, target); }
bool makePipe(int (&fds)[2]) { return ::_pipe(fds, 65536, _O_BINARY) == 0; }
long long readSome(int fd, char* buffer, std::size_t size) { return ::_read(fd, buffer, unsigned(size)); }
void close(int fd) { ::_close(fd); }
std::FILE* openStream(int fd) { return ::_fdopen(fd, "wb"); }

}  // namespace demo::fd
