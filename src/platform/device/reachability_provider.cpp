/*
 * Walks the interface folder afresh on each read, takes every interface's type and state from
 * small text files, and keeps the best link found. A folder that cannot be opened reads as not
 * reachable.
 */
#include "platform/device/reachability_provider.h"

#include <array>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

// ARPHRD_LOOPBACK, from the kernel's interface type numbers.
constexpr const char* kLoopbackType = "772";
// ARPHRD_PPP, ARPHRD_RAWIP, ARPHRD_NONE: how modems show up.
constexpr std::array<std::string_view, 3> kCarrierTypes = {"512", "519", "65534"};
constexpr std::array<std::string_view, 5> kCarrierPrefixes = {"rmnet", "ccmni", "wwan", "pdp", "ppp"};

// A file that cannot be read gives an empty string, so an interface without a readable operstate
// is passed over.
std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Either sign is enough: rmnet0 counts as a carrier link whatever its type, and type 519 counts
// under any name.
bool IsCarrierLink(const std::string& name, const std::string& type) {
  for (std::string_view t : kCarrierTypes)
    if (type == t) return true;
  for (std::string_view p : kCarrierPrefixes)
    if (name.starts_with(p)) return true;
  return false;
}

}  // namespace

InterfaceReachabilityProvider::InterfaceReachabilityProvider(std::filesystem::path root) : root_(std::move(root)) {}

NetworkReachability InterfaceReachabilityProvider::Read() {
  std::error_code ec;
  std::filesystem::directory_iterator it(root_, ec);
  if (ec) return NetworkReachability::NotReachable;
  NetworkReachability best = NetworkReachability::NotReachable;
  for (const auto& entry : it) {
    const std::string type = FirstLine(entry.path() / "type");
    if (type == kLoopbackType || FirstLine(entry.path() / "operstate") != "up") continue;
    if (IsCarrierLink(entry.path().filename().string(), type)) {
      // Fills in only an empty result, so folder order does not matter: a local link seen before
      // or after this one still wins.
      if (best == NetworkReachability::NotReachable) best = NetworkReachability::ReachableViaCarrierDataNetwork;
    } else {
      best = NetworkReachability::ReachableViaLocalAreaNetwork;
    }
  }
  return best;
}

}  // namespace engine
