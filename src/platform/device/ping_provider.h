// Round-trip measurement to a host, as the platform's ping object offers it.
//
// An app has no raw sockets. Where the system lets the app's group open
// datagram ICMP sockets (net.ipv4.ping_group_range) the ping is a real echo
// request; elsewhere it is the time a TCP connection attempt takes to get an
// answer (accepted or refused: both are a reply from the host).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {

class PingRequest {
 public:
  virtual ~PingRequest() = default;
  virtual bool IsDone() const = 0;
  // Round trip in whole milliseconds once done; -1 when no answer came.
  virtual int Time() const = 0;
};

class PingProvider {
 public:
  virtual ~PingProvider() = default;
  // Starts measuring at once; the request runs by itself and is polled.
  virtual std::unique_ptr<PingRequest> Start(std::string_view address) = 0;
};

enum class PingMethod { IcmpDatagram, TcpConnect };

class SystemPingProvider final : public PingProvider {
 public:
  // `method` unset: ICMP when the system allows it, else TCP.
  explicit SystemPingProvider(std::chrono::milliseconds timeout = std::chrono::seconds(2), uint16_t tcp_port = 80,
                              std::optional<PingMethod> method = std::nullopt);

  std::unique_ptr<PingRequest> Start(std::string_view address) override;
  PingMethod method() const { return method_; }

  // Whether this process may open a datagram ICMP socket.
  static bool IcmpDatagramAllowed();

 private:
  std::chrono::milliseconds timeout_;
  uint16_t tcp_port_;
  PingMethod method_;
};

}  // namespace engine
