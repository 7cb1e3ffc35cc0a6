/*
 * Measures a round trip on a worker thread, so starting a request does not wait for the name
 * lookup or the network. The worker resolves the address, times a TCP connection attempt or an
 * ICMP echo, and publishes the result through an atomic flag that the owner polls. Destroying a
 * request asks its worker to stop and joins it: a wait notices within about one slice, but a name
 * lookup runs to its end first.
 */
#include "platform/device/ping_provider.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Waits are sliced so that releasing a request in flight returns quickly.
constexpr int kSliceMs = 50;
constexpr uint8_t kEchoRequestV4 = 8, kEchoReplyV4 = 0, kEchoRequestV6 = 128, kEchoReplyV6 = 129;

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

struct AddrInfoList {
  addrinfo* head = nullptr;
  ~AddrInfoList() {
    if (head) freeaddrinfo(head);
  }
};

class SystemPingRequest final : public PingRequest {
 public:
  // The worker may run before this constructor returns; done_ and time_ are declared ahead of it
  // and so are already initialised.
  SystemPingRequest(std::string address, std::chrono::milliseconds timeout, uint16_t port, PingMethod method)
      : worker_([this, address = std::move(address), timeout, port, method](std::stop_token stop) {
          Finish(Measure(stop, address, timeout, port, method));
        }) {}

  bool IsDone() const override { return done_.load(std::memory_order_acquire); }
  // The acquire in IsDone pairs with the release in Finish, so a caller that sees done also sees
  // the final time_.
  int Time() const override { return IsDone() ? time_ : -1; }

 private:
  void Finish(int time) {
    time_ = time;
    done_.store(true, std::memory_order_release);
  }

  static int Measure(std::stop_token stop, const std::string& address, std::chrono::milliseconds timeout,
                     uint16_t port, PingMethod method) {
    if (address.empty()) return -1;
    addrinfo hints{};
    hints.ai_socktype = method == PingMethod::TcpConnect ? SOCK_STREAM : SOCK_DGRAM;
    AddrInfoList found;
    if (getaddrinfo(address.c_str(), nullptr, &hints, &found.head) != 0 || !found.head) return -1;
    const addrinfo& target = *found.head;
    // Counted from after the lookup, so resolving a name does not use up the timeout.
    const Clock::time_point deadline = Clock::now() + timeout;
    return method == PingMethod::TcpConnect ? ConnectTime(stop, target, port, deadline)
                                            : EchoTime(stop, target, deadline);
  }

  // Polls `fd` for `events` in slices until the deadline; false on time-out or stop.
  static bool WaitFor(std::stop_token& stop, int fd, short events, Clock::time_point deadline) {
    while (!stop.stop_requested()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd, events, 0};
      // With 120 ms left the polls last at most 50, 50 and about 20 ms, with the stop token
      // checked before each.
      const int r = poll(&p, 1, static_cast<int>(std::min<long long>(left, kSliceMs)));
      // poll also answers above zero for an error or hang-up, so callers must check the outcome
      // themselves.
      if (r > 0) return true;
      if (r < 0 && errno != EINTR) return false;
    }
    return false;
  }

  static int Elapsed(Clock::time_point start) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  }

  static int ConnectTime(std::stop_token stop, const addrinfo& target, uint16_t port, Clock::time_point deadline) {
    // A copy, because the lookup was given no service and the port has to be written into the
    // address.
    sockaddr_storage addr{};
    std::memcpy(&addr, target.ai_addr, target.ai_addrlen);
    if (addr.ss_family == AF_INET) reinterpret_cast<sockaddr_in&>(addr).sin_port = htons(port);
    else if (addr.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6&>(addr).sin6_port = htons(port);
    else return -1;
    Socket s(socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0) return -1;
    const Clock::time_point start = Clock::now();
    if (connect(s.fd(), reinterpret_cast<sockaddr*>(&addr), target.ai_addrlen) == 0) return Elapsed(start);
    if (errno == ECONNREFUSED) return Elapsed(start);
    if (errno != EINPROGRESS || !WaitFor(stop, s.fd(), POLLOUT, deadline)) return -1;
    int error = 0;
    socklen_t len = sizeof(error);
    // Writable only means the attempt has ended; SO_ERROR tells whether it was accepted, refused
    // or failed some other way.
    if (getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &len) != 0) return -1;
    return error == 0 || error == ECONNREFUSED ? Elapsed(start) : -1;
  }

  static int EchoTime(std::stop_token stop, const addrinfo& target, Clock::time_point deadline) {
    const bool v6 = target.ai_family == AF_INET6;
    const int protocol = v6 ? static_cast<int>(IPPROTO_ICMPV6) : static_cast<int>(IPPROTO_ICMP);
    Socket s(socket(target.ai_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol));
    if (s.fd() < 0) return -1;
    // Type, code, checksum, id, sequence, then a payload; the kernel sets the
    // id to the socket's own and fills in the checksum.
    uint8_t packet[24] = {};
    packet[0] = v6 ? kEchoRequestV6 : kEchoRequestV4;
    // The low 16 bits of the clock's count. They are copied out and back in the same byte order,
    // so no conversion is needed.
    const uint16_t sequence = static_cast<uint16_t>(Clock::now().time_since_epoch().count());
    std::memcpy(packet + 6, &sequence, sizeof(sequence));
    const Clock::time_point start = Clock::now();
    if (sendto(s.fd(), packet, sizeof(packet), 0, target.ai_addr, target.ai_addrlen) < 0) return -1;
    while (WaitFor(stop, s.fd(), POLLIN, deadline)) {
      uint8_t reply[256];
      const ssize_t n = recv(s.fd(), reply, sizeof(reply), 0);
      // A failed read (-1) or a short one goes back to waiting; the sequence sits in bytes 6 and
      // 7, so 8 bytes are the least that will do.
      if (n < 8) continue;
      uint16_t got = 0;
      std::memcpy(&got, reply + 6, sizeof(got));
      // Other messages are skipped without extending the deadline.
      if (reply[0] == (v6 ? kEchoReplyV6 : kEchoReplyV4) && got == sequence) return Elapsed(start);
    }
    return -1;
  }

  std::atomic<bool> done_{false};
  int time_ = -1;  // written before done_ is released
  std::jthread worker_;  // last: joins before the members it writes go away
};

}  // namespace

// The argument of value_or is evaluated first, so the ICMP probe opens a socket even when a method
// is given.
SystemPingProvider::SystemPingProvider(std::chrono::milliseconds timeout, uint16_t tcp_port,
                                       std::optional<PingMethod> method)
    : timeout_(timeout),
      tcp_port_(tcp_port),
      method_(method.value_or(IcmpDatagramAllowed() ? PingMethod::IcmpDatagram : PingMethod::TcpConnect)) {}

// The worker owns its own copy of the text, so the caller's view need not outlive this call.
std::unique_ptr<PingRequest> SystemPingProvider::Start(std::string_view address) {
  return std::make_unique<SystemPingRequest>(std::string(address), timeout_, tcp_port_, method_);
}

// Probes with an IPv4 socket, closed again on return.
bool SystemPingProvider::IcmpDatagramAllowed() {
  Socket s(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
  return s.fd() >= 0;
}

}  // namespace engine
