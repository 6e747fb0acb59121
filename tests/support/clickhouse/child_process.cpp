// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and killing the server programs of the real-engine tests.
#include "support/clickhouse/child_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

// The pointers are gathered before fork, so the child does only open, dup2 and execv. They point
// into `argv`, which lives until the exec.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& logFile) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    // The pid is read before fork because, if the parent died before prctl ran, no death signal
    // would come; getppid then differs and the child gives up.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (pid_ == 0) {
        // Killed with the test process, even when that dies of a crash or a sanitizer's abort
        // and no destructor runs.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        // O_CLOEXEC closes only this descriptor at exec; the copies made by dup2 do not carry the
        // flag, so stdout and stderr stay open in the program. If the log cannot be opened, the
        // program writes to the test's own output.
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
        }
        execv(args[0], args.data());
        // execv returns only on failure; _exit skips the exit handlers and stream flushing of the
        // copied test process.
        _exit(127);
    }
}

// ended_ is set only after a reap, so a program already reaped is never signalled.
ChildProcess::~ChildProcess() {
    if (!ended_) {
        // Its data lives in a scratch folder that goes next: nothing to shut down cleanly.
        kill(pid_, SIGKILL);
        // Waiting reaps the killed program, so no zombie is left.
        waitpid(pid_, nullptr, 0);
    }
}

int ChildProcess::Wait() {
    int status = 0;
    // A second call returns -1, because the status was taken by the first reap; a failing waitpid
    // returns -1 too.
    if (ended_ || waitpid(pid_, &status, 0) != pid_) {
        return -1;
    }
    ended_ = true;
    // A program ended by a signal, such as the destructor's SIGKILL, has no exit status and gives
    // -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::Running() {
    // With WNOHANG, waitpid returns 0 while the program still runs and its pid once it has ended
    // and is reaped.
    if (!ended_ && waitpid(pid_, nullptr, WNOHANG) == pid_) {
        ended_ = true;
    }
    return !ended_;
}

int RunToEnd(const std::vector<std::string>& argv, const std::string& logFile) {
    ChildProcess child(argv, logFile);
    // Wait sets ended_, so the destructor that follows kills nothing.
    return child.Wait();
}

bool LoopbackPortAccepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // A blocking connect: true for any listener on the port, whichever program it belongs to.
    const bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return accepted;
}

// The address stays zeroed apart from family and host, so its port is 0 and bind lets the system
// pick one; getsockname reads back the pick.
int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // errno is saved before close, which may change it.
        const int error = errno;
        close(fd);
        throw std::system_error(error, std::generic_category(), "bind");
    }
    // The socket is closed before the port is returned, so the port is free for the caller to
    // bind, and for others too.
    close(fd);
    return ntohs(address.sin_port);
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The check after the flush also catches a file that could not be opened, because the stream
    // is already failed then.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
    // An unset or empty TMPDIR both fall back to /tmp.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp rewrites the XXXXXX through the string's own buffer, so `pattern` ends up as the
    // folder's path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
}
