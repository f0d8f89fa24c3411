// The few descriptor calls GbkStdout makes, which differ between the C
// libraries: POSIX on Linux (stdout_pipe_posix.cpp), the Microsoft C
// runtime's on Windows (stdout_pipe_win32.cpp), where the descriptors are
// also put in binary mode, so that a line ends in "\n" on both, and the
// console is told that the demo writes UTF-8.
#ifndef NUVTRADE_TOOLS_STDOUT_PIPE_H
#define NUVTRADE_TOOLS_STDOUT_PIPE_H

#include <cstddef>
#include <cstdio>

namespace demo::fd {

constexpr int kStdout = 1;

void prepareStandardStreams();
int duplicate(int fd);
int duplicateOnto(int fd, int target);
bool makePipe(int (&fds)[2]);
long long readSome(int fd, char* buffer, std::size_t size);
void close(int fd);
std::FILE* openStream(int fd);  // for writing, bytes as they are

}  // namespace demo::fd

#endif
