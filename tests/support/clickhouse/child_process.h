// SPDX-License-Identifier: GPL-3.0-or-later
// A server program run by a test: started with its output in a log file, killed by the
// destructor, and killed by the system too when the test process dies first.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

// Runs `argv` (argv[0] a path) with stdout and stderr going to `logFile`. It does not wait for the
// program to be ready; that is the caller's business.
class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& logFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // True while the program runs; false once it has ended (it is then reaped).
    bool Running();

    // Waits for the program to end: its exit status, or -1 when it did not exit by itself.
    int Wait();

  private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

// Runs `argv` to its end with its output in `logFile`; its exit status, or -1 when it did not exit.
int RunToEnd(const std::vector<std::string>& argv, const std::string& logFile);

// True when something accepts a TCP connection on 127.0.0.1:`port`.
bool LoopbackPortAccepts(int port);

// A TCP port on 127.0.0.1 that nothing listened on a moment ago. Another program may take it
// before ours does; callers start again with a new port when their server cannot listen.
int FreeLoopbackPort();

// The whole of a (small) text file; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);
void WriteTextFile(const std::string& path, const std::string& text);

// A new empty folder under $TMPDIR (or /tmp), removed with all it holds by the destructor.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};
