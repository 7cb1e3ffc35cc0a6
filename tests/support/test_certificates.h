// A certificate authority and a server certificate for 127.0.0.1 / localhost,
// made with the openssl command when the fixture is built.
#pragma once

#include <filesystem>

#include "support/temp_dir.h"

namespace testing_support {

class TestCertificates {
 public:
  TestCertificates();
  bool ok() const { return ok_; }
  std::filesystem::path ca_bundle() const { return dir_ / "ca.pem"; }
  std::filesystem::path server_certificate() const { return dir_ / "server.pem"; }
  std::filesystem::path server_key() const { return dir_ / "server.key"; }

 private:
  TempDir dir_;
  bool ok_ = false;
};

}  // namespace testing_support
