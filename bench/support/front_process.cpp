/*
 * Starts a server as a child process, learns its address from what it prints, and ends it again.
 * The constructor returns only once an address has been read through a pipe, so a constructed
 * object has an address to connect to.
 */
#include "support/front_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace benchload {
namespace {

constexpr int kStartTimeoutMs = 10000;

// Waits for the line nuvfront prints once it serves; "" when it does not.
std::string servedAddress(int fd) {
    // Text gathers across reads, as the line may arrive in pieces; the space after the address
    // shows that it is complete.
    std::string out;
    char chunk[256];
    for (int waited = 0; waited < kStartTimeoutMs; waited += 100) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(fd, chunk, sizeof chunk);
        // A closed pipe, as when the child dies early, ends the wait at once instead of running
        // out the timeout.
        if (n <= 0) return "";
        out.append(chunk, size_t(n));
        size_t at = out.find("tcp://");
        size_t end = at == std::string::npos ? at : out.find(' ', at);
        if (end != std::string::npos) return out.substr(at, end - at);
    }
    return "";
}

std::string tailOf(const std::string& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

}  // namespace

std::vector<Investor> writeLoadAccounts(const std::string& path, int count) {
    std::vector<Investor> investors;
    std::ofstream out(path);
    out << "broker = \"9999\"\n";
    for (int i = 0; i < count; ++i) {
        Investor investor{std::to_string(70001 + i), "load" + std::to_string(70001 + i)};
        out << "\n[[investors]]\nid = \"" << investor.id << "\"\npassword = \"" << investor.password
            << "\"\nfunds = 1000000000.0\n";
        investors.push_back(investor);
    }
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
    return investors;
}

FrontProcess::FrontProcess(const std::string& binary, const std::string& accountsFile, const std::string& settings,
                           const std::string& logFile) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe for nuvfront");
    // Pending output is written before the fork so that the child doesn't inherit a copy of it.
    std::fflush(stdout);
    pid_ = fork();
    if (pid_ == 0) {
        int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out[1], STDOUT_FILENO);
        if (log >= 0) dup2(log, STDERR_FILENO);
        close(out[0]);
        // Port 0 lets the system choose a free port, which is why the address is read back. execl
        // returns only on failure.
        execl(binary.c_str(), binary.c_str(), "--listen", "127.0.0.1:0", "--settings", settings.c_str(), "--accounts",
              accountsFile.c_str(), "--max-connections", "1024", static_cast<char*>(nullptr));
        std::perror(binary.c_str());
        _exit(127);
    }
    // While the parent held this write end open, the reader could never see end of file.
    close(out[1]);
    if (pid_ > 0) address_ = servedAddress(out[0]);
    close(out[0]);
    if (address_.empty()) {
        // The destructor doesn't run when a constructor throws, so the child must be stopped and
        // reaped here.
        stop();
        throw std::runtime_error("nuvfront (" + binary + ") did not start serving:\n" + tailOf(logFile));
    }
}

FrontProcess::~FrontProcess() { stop(); }

// 250 ticks at 100 per second give 2.5 s. After stop() there is no process to look up and the
// result is 0.
double FrontProcess::cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (stat.rfind(')') == std::string::npos) return 0;
    // The fields after the command's closing parenthesis, from field 3 on:
    // user and system time are fields 14 and 15.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stod(field);
    return ticks / double(sysconf(_SC_CLK_TCK));
}

bool FrontProcess::stop() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Resetting pid_ makes a second call, such as the destructor's, return false without
    // signalling a process id that may be in use again.
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace benchload
