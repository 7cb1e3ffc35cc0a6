/*
 * Runs a private nginx for tests. Construction makes the folders, then Start picks two ports,
 * writes a configuration, launches the process and waits until both ports answer. Files added
 * under the root later are served without a restart. When certificates or all start attempts fail,
 * nothing is thrown and ok() stays false, so callers must check it.
 */
#include "support/static_file_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace testing_support {

// Binds to port 0 so that the kernel picks a port, then reads the choice back; 0 means failure.
// The port is released on return, so it is not reserved for the caller.
int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  close(fd);
  return port;
}

bool WaitForPort(int port, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    // Each attempt needs a fresh socket, as one whose connect failed cannot portably be reused.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool up = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// root_ is built from prefix_, which works because prefix_ is declared before it.
StaticFileServer::StaticFileServer() : root_(prefix_ / "html") {
  std::filesystem::create_directories(root_);
  std::filesystem::create_directories(prefix_ / "tmp");
  // Another process may take a port between our probe and nginx's bind: try again.
  for (int attempt = 0; attempt < 5 && certificates_.ok(); ++attempt)
    if (Start()) return;
}

StaticFileServer::~StaticFileServer() {
  // Stops nginx while its folder still exists, since members are destroyed only after this body.
  // The pointer is null when no start succeeded.
  if (process_) process_->Stop();
}

bool StaticFileServer::Start() {
  port_ = FreeLoopbackPort();
  tls_port_ = FreeLoopbackPort();
  const std::string p = prefix_.path().string();
  const std::string conf = p + "/nginx.conf";
  std::ofstream out(conf);
  // Workers of a root master would drop to an account that cannot read our private temp folder.
  if (geteuid() == 0) out << "user root;\n";
  // The pid, log and temporary paths all point into the prefix, so nginx needs no system folders.
  // With the daemon off, the process we launched remains the master and can be stopped through
  // process_.
  out << "worker_processes 1;\ndaemon off;\npid " << p << "/nginx.pid;\nerror_log " << p << "/error.log warn;\n"
      << "events { worker_connections 1024; }\n"
      << "http {\n  access_log off;\n"
      << "  client_body_temp_path " << p << "/tmp/body;\n  proxy_temp_path " << p << "/tmp/proxy;\n"
      << "  fastcgi_temp_path " << p << "/tmp/fastcgi;\n  uwsgi_temp_path " << p << "/tmp/uwsgi;\n"
      << "  scgi_temp_path " << p << "/tmp/scgi;\n"
      << "  default_type application/octet-stream;\n  sendfile on;\n  keepalive_requests 100000;\n"
      << "  server { listen 127.0.0.1:" << port_ << "; root " << root_.string() << "; }\n"
      << "  server { listen 127.0.0.1:" << tls_port_ << " ssl; root " << root_.string() << ";\n"
      << "    ssl_certificate " << certificates_.server_certificate().string() << ";\n"
      << "    ssl_certificate_key " << certificates_.server_key().string() << "; }\n"
      << "}\n";
  // Flushes the configuration to disk before nginx reads it.
  out.close();
  process_ = std::make_unique<ChildProcess>(std::vector<std::string>{"nginx", "-p", p, "-c", conf, "-q"}, false, false);
  // Running is checked last because an answering port may belong to another process that took it
  // while our nginx failed to bind.
  if (process_->started() && WaitForPort(port_, 5000) && WaitForPort(tls_port_, 5000) && process_->Running())
    return true;
  process_->Stop();
  process_.reset();
  return false;
}

std::filesystem::path StaticFileServer::AddFile(const std::string& relative, const std::string& content) const {
  const std::filesystem::path path = root_ / relative;
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // path is returned.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

StaticFileServer& StaticFileServer::Shared() {
  static StaticFileServer server;
  return server;
}

std::string StaticFileServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

std::string StaticFileServer::https_url(const std::string& path) const {
  return "https://localhost:" + std::to_string(tls_port_) + "/" + path;
}

}  // namespace testing_support
