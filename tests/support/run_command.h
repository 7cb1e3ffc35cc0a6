// Runs a shell command line for interop tests; answers its exit status and
// standard output.
#pragma once

#include <string>

namespace testing_support {

struct CommandResult {
  int status = -1;
  std::string output;
};

CommandResult RunCommand(const std::string& command_line);

// The shell-quoted form of a path or argument.
std::string ShellQuote(const std::string& text);

}  // namespace testing_support
