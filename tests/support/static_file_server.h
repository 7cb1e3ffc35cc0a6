// A real static file server on loopback (Debian's nginx) with its own prefix,
// configuration and files under a temporary folder, on free ports, serving
// root() over http and, with a certificate made at start, over https.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "support/child_process.h"
#include "support/test_certificates.h"
#include "support/temp_dir.h"

namespace testing_support {

class StaticFileServer {
 public:
  StaticFileServer();
  // One per test process, started on first use.
  static StaticFileServer& Shared();
  ~StaticFileServer();

  bool ok() const { return process_ && process_->Running(); }
  const std::filesystem::path& root() const { return root_; }
  // Writes `content` to root()/relative (folders made) and returns the path.
  std::filesystem::path AddFile(const std::string& relative, const std::string& content) const;
  std::string url(const std::string& path) const;        // http://127.0.0.1:port/path
  std::string https_url(const std::string& path) const;  // https://localhost:port/path
  const TestCertificates& certificates() const { return certificates_; }

 private:
  bool Start();

  TempDir prefix_;
  std::filesystem::path root_;
  TestCertificates certificates_;
  int port_ = 0;
  int tls_port_ = 0;
  std::unique_ptr<ChildProcess> process_;
};

// A port that was free a moment ago on 127.0.0.1.
int FreeLoopbackPort();
// True once something accepts connections on 127.0.0.1:port.
bool WaitForPort(int port, int timeout_ms);

}  // namespace testing_support
