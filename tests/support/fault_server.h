// Our own misbehaving HTTP server (tests/fixtures/servers/fault_server.py):
// error statuses, truncated, slow and stalled bodies, redirects, an echo.
#pragma once

#include <memory>
#include <string>

#include "support/child_process.h"

namespace testing_support {

class FaultServer {
 public:
  FaultServer();
  // One per test process, started on first use.
  static FaultServer& Shared();
  bool ok() const { return port_ > 0; }
  std::string url(const std::string& path_and_query) const;  // path_and_query starts with "/"
  int port() const { return port_; }

 private:
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
};

// Bytes [start, end) of the servers' test pattern: byte i is (i * 31 + 7) mod 256.
std::string PatternBytes(std::size_t start, std::size_t end);

}  // namespace testing_support
