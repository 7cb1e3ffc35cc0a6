/*
 * Starts a Python server as a child process and learns its port from the first line it prints.
 */
#include "support/fault_server.h"

#include <vector>

namespace testing_support {

FaultServer::FaultServer() {
  const std::string script = std::string(NOX_SOURCE_DIR) + "/tests/fixtures/servers/fault_server.py";
  process_ = std::make_unique<ChildProcess>(std::vector<std::string>{"python3", script}, true, true);
  if (!process_->started()) return;
  const std::string line = process_->ReadLine(10000);
  // With no line read, port_ stays 0 and ok() is false.
  if (!line.empty()) port_ = std::stoi(line);
}

FaultServer& FaultServer::Shared() {
  static FaultServer server;
  return server;
}

std::string FaultServer::url(const std::string& path_and_query) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path_and_query;
}

std::string PatternBytes(std::size_t start, std::size_t end) {
  std::string out;
  // Unsigned subtraction would wrap to a huge reserve if end were below start.
  out.reserve(end > start ? end - start : 0);
  for (std::size_t i = start; i < end; ++i) out += static_cast<char>((i * 31 + 7) & 0xFF);
  return out;
}

}  // namespace testing_support
