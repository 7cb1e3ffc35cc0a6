// A helper program a test fixture starts and stops (servers, tools). The child
// gets SIGTERM if the test process dies first, so no server outlives a crash.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  // Starts `argv` (argv[0] looked up on PATH). `pipe_stdin` keeps a pipe to the
  // child's input that closes with this object; `pipe_stdout` lets ReadLine read its output.
  ChildProcess(const std::vector<std::string>& argv, bool pipe_stdin, bool pipe_stdout);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  bool Running();
  // One line of the child's output (without the line end); empty after `timeout_ms`.
  std::string ReadLine(int timeout_ms);
  // SIGTERM, then SIGKILL after a grace period; waits for the child.
  void Stop();

 private:
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int stdout_fd_ = -1;
  std::string pending_;
};

}  // namespace testing_support
