// Network reachability as the platform reports it, and the Linux reader of it.
#pragma once

#include <filesystem>

namespace engine {

// Values as the platform numbers them (scripts see the numbers).
enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

class ReachabilityProvider {
 public:
  virtual ~ReachabilityProvider() = default;
  virtual NetworkReachability Read() = 0;
};

// Looks at the network interfaces under the net class folder: any interface
// that is up, other than loopback, makes the network reachable. Wi-Fi and
// wired links count as the local area network, mobile-data links (cellular
// modem and point-to-point interfaces) as the carrier's network; the local
// area network wins when both are up, as phones prefer it.
class InterfaceReachabilityProvider final : public ReachabilityProvider {
 public:
  explicit InterfaceReachabilityProvider(std::filesystem::path root = "/sys/class/net");
  NetworkReachability Read() override;

 private:
  std::filesystem::path root_;
};

}  // namespace engine
