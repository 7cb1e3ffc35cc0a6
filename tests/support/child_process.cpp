/*
 * Starts a program with fork and exec, optionally piping its input and output, and takes care that
 * it is ended and reaped. pid_ is positive only while a child is still to be waited for; Running
 * and Stop both set it to -1 after reaping, so a reused process id is never signalled.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testing_support {

ChildProcess::ChildProcess(const std::vector<std::string>& args, bool pipe_stdin, bool pipe_stdout) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  // Close-on-exec keeps the pipe ends out of the started program; the copies made by dup2 don't
  // carry the flag and stay open.
  if (pipe_stdin && pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe_stdout && pipe2(out, O_CLOEXEC) != 0) return;
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Had the parent died before prctl took effect, no signal would come, so the changed parent id
    // is checked too.
    if (getppid() != parent) _exit(127);
    if (pipe_stdin) dup2(in[0], STDIN_FILENO);
    if (pipe_stdout) dup2(out[1], STDOUT_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (pipe_stdin) {
    close(in[0]);
    stdin_fd_ = in[1];
  }
  if (pipe_stdout) {
    // With the parent's write end closed, read can report the end of output once the child is
    // gone.
    close(out[1]);
    stdout_fd_ = out[0];
  }
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

// Serves a buffered line first and keeps bytes after it for the next call. The deadline covers all
// reads together; a timeout, the end of output and a blank line all return an empty string.
std::string ChildProcess::ReadLine(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (true) {
    if (const size_t end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (stdout_fd_ < 0 || left.count() <= 0) return {};
    pollfd pfd{stdout_fd_, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return {};
    char buffer[256];
    const ssize_t n = read(stdout_fd_, buffer, sizeof buffer);
    if (n <= 0) return {};
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

void ChildProcess::Stop() {
  // Closing the input first lets a child that reads it see its end.
  if (stdin_fd_ >= 0) close(stdin_fd_);
  stdin_fd_ = -1;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Waits up to 100 times 20 ms, about 2 seconds, before SIGKILL.
    for (int i = 0; i < 100 && Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_ = -1;
  if (stdout_fd_ >= 0) close(stdout_fd_);
  stdout_fd_ = -1;
}

}  // namespace testing_support
