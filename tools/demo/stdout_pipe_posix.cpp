/*
 * Hands the calls to POSIX; the leading :: reaches the system's close where the wrapper has the
 * same name. The standard streams need no preparation.
 */
#include <unistd.h>

#include "demo/stdout_pipe.h"

namespace demo::fd {

void prepareStandardStreams() {}
int duplicate(int fd) { return ::dup(fd); }
int duplicateOnto(int fd, int target) { return ::dup2(fd, target); }
bool makePipe(int (&fds)[2]) { return ::pipe(fds) == 0; }
long long readSome(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }
void close(int fd) { ::close(fd); }
std::FILE* openStream(int fd) { return ::fdopen(fd, "w"); }

}  // namespace demo::fd
