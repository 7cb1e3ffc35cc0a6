#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/device/battery_provider.h"
#include "platform/device/ping_provider.h"
#include "platform/device/reachability_provider.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using engine::BatteryStatus;
using engine::NetworkReachability;
using engine::PingMethod;
using engine::SystemPingProvider;
using testing_support::TempDir;

// Creates missing parent directories first, because an ofstream does not. The added newline means
// that readers must cope with a line end after the value.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text << "\n";
}

TEST(BatteryProvider, ReadsTheFirstBatterySupply) {
  struct Case {
    const char* status;
    const char* capacity;
    BatteryStatus want_status;
    float want_level;
  };
  // The level is the capacity divided by 100, so 57 reads as 0.57. Text that is no number, or a
  // value above 100, gives -1 while the status is still reported.
  const Case cases[] = {
      {"Discharging", "57", BatteryStatus::Discharging, 0.57f},
      {"Charging", "100", BatteryStatus::Charging, 1.0f},
      {"Not charging", "80", BatteryStatus::NotCharging, 0.8f},
      {"Full", "100", BatteryStatus::Full, 1.0f},
      {"Unknown", "0", BatteryStatus::Unknown, 0.0f},
      {"Discharging", "garbage", BatteryStatus::Discharging, -1.0f},
      {"Discharging", "140", BatteryStatus::Discharging, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " " + c.capacity);
    TempDir root;
    // A mains supply stands beside the battery, so the reader has to choose by the type file and
    // not take whichever directory comes first.
    WriteFile(root / "AC/type", "Mains");
    WriteFile(root / "BAT0/type", "Battery");
    WriteFile(root / "BAT0/status", c.status);
    WriteFile(root / "BAT0/capacity", c.capacity);
    const engine::BatteryReading r = engine::SysfsBatteryProvider(root.path()).Read();
    EXPECT_EQ(r.status, c.want_status);
    EXPECT_FLOAT_EQ(r.level, c.want_level);
  }
}

TEST(BatteryProvider, NoBatteryReadsUnknownAtLevelBelowZero) {
  TempDir root;
  WriteFile(root / "AC/type", "Mains");
  // A root without a battery and a root that does not exist must read alike.
  for (const auto& path : {root.path(), root / "missing"}) {
    const engine::BatteryReading r = engine::SysfsBatteryProvider(path).Read();
    EXPECT_EQ(r.status, BatteryStatus::Unknown);
    EXPECT_LT(r.level, 0.0f);
  }
}

TEST(ReachabilityProvider, ClassifiesTheInterfacesThatAreUp) {
  struct Iface {
    const char* name;
    const char* type;
    const char* state;
  };
  struct Case {
    std::vector<Iface> ifaces;
    NetworkReachability want;
  };
  // The loopback interface reports its state as unknown and must never count as a connection. The
  // two eth0 entries differ only in state.
  const Iface lo{"lo", "772", "unknown"}, eth_up{"eth0", "1", "up"}, eth_down{"eth0", "1", "down"},
      wifi{"wlan0", "1", "up"}, modem{"rmnet_data0", "519", "up"}, ppp{"ppp0", "512", "up"};
  // A local network wins when a carrier link is up as well, as the last case shows.
  const Case cases[] = {
      {{}, NetworkReachability::NotReachable},
      {{lo}, NetworkReachability::NotReachable},
      {{lo, eth_down}, NetworkReachability::NotReachable},
      {{lo, eth_up}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {{lo, wifi}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {{lo, modem}, NetworkReachability::ReachableViaCarrierDataNetwork},
      {{ppp}, NetworkReachability::ReachableViaCarrierDataNetwork},
      {{modem, wifi}, NetworkReachability::ReachableViaLocalAreaNetwork},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    TempDir root;
    std::filesystem::create_directories(root.path());
    for (const Iface& f : cases[i].ifaces) {
      WriteFile(root / f.name / "type", f.type);
      WriteFile(root / f.name / "operstate", f.state);
    }
    EXPECT_EQ(engine::InterfaceReachabilityProvider(root.path()).Read(), cases[i].want);
  }
}

// A loopback TCP listener on a free port; `backlog` 0 with one connection
// pending makes the next connection attempt go unanswered.
class Listener {
 public:
  explicit Listener(int backlog) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    // Zeroing the address leaves the port at 0, which asks the system to pick a free one;
    // getsockname below reads back which it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    EXPECT_EQ(listen(fd_, backlog), 0);
    socklen_t len = sizeof(addr);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~Listener() { close(fd_); }
  uint16_t port() const { return port_; }

 private:
  int fd_;
  uint16_t port_ = 0;
};

// Takes the request over and hands it back, so callers must use the returned pointer. It also
// returns when the limit passes, which is why they assert IsDone before they trust the time.
std::unique_ptr<engine::PingRequest> WaitDone(std::unique_ptr<engine::PingRequest> ping,
                                              std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!ping->IsDone() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
  return ping;
}

TEST(PingProvider, TcpConnectTimesAnsweredAndRefusedAttempts) {
  Listener open(8);
  SystemPingProvider provider(2s, open.port(), PingMethod::TcpConnect);
  auto answered = WaitDone(provider.Start("127.0.0.1"), 3s);
  ASSERT_TRUE(answered->IsDone());
  EXPECT_GE(answered->Time(), 0);

  // The inner listener gives up its port at the end of the block. Nothing listens there
  // afterwards, so the connection attempt is refused at once.
  uint16_t closed_port;
  {
    Listener gone(1);
    closed_port = gone.port();
  }
  SystemPingProvider refused(2s, closed_port, PingMethod::TcpConnect);
  auto rst = WaitDone(refused.Start("127.0.0.1"), 3s);
  ASSERT_TRUE(rst->IsDone());
  EXPECT_GE(rst->Time(), 0) << "a refusal is an answer from the host";

  // An empty address finishes without an answer instead of staying pending.
  auto empty = WaitDone(provider.Start(""), 1s);
  ASSERT_TRUE(empty->IsDone());
  EXPECT_EQ(empty->Time(), -1);
}

TEST(PingProvider, UnansweredAttemptEndsAtItsTimeOutAndReleaseDoesNotWait) {
  Listener full(0);
  SystemPingProvider provider(300ms, full.port(), PingMethod::TcpConnect);
  auto first = WaitDone(provider.Start("127.0.0.1"), 2s);  // fills the only accept slot
  ASSERT_TRUE(first->IsDone());
  const auto start = std::chrono::steady_clock::now();
  auto second = provider.Start("127.0.0.1");
  EXPECT_FALSE(second->IsDone());
  // The time is -1 both while the attempt runs and after it has timed out, so only IsDone tells
  // the two apart.
  EXPECT_EQ(second->Time(), -1);
  second = WaitDone(std::move(second), 2s);
  ASSERT_TRUE(second->IsDone());
  EXPECT_EQ(second->Time(), -1);
  // The bound sits a little under the 300 ms time-out to allow for clock and scheduling slack.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);

  SystemPingProvider slow(5s, full.port(), PingMethod::TcpConnect);
  auto in_flight = slow.Start("127.0.0.1");
  // The pause lets the attempt get under way. Almost all of its five seconds remain when the
  // request is released, so a release that waited for the end would break the 500 ms bound.
  std::this_thread::sleep_for(50ms);
  const auto release = std::chrono::steady_clock::now();
  in_flight.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - release, 500ms);
}

TEST(PingProvider, EchoWhereTheSystemAllowsItElseNoAnswer) {
  // Without arguments the provider picks its method by asking whether the system permits ICMP
  // datagram sockets.
  SystemPingProvider automatic;
  EXPECT_EQ(automatic.method(),
            SystemPingProvider::IcmpDatagramAllowed() ? PingMethod::IcmpDatagram : PingMethod::TcpConnect);
  // An explicit choice of echo is not swapped for TCP: where echo is not permitted, the request
  // still finishes, with -1.
  SystemPingProvider echo(2s, 80, PingMethod::IcmpDatagram);
  auto ping = WaitDone(echo.Start("127.0.0.1"), 3s);
  ASSERT_TRUE(ping->IsDone());
  if (SystemPingProvider::IcmpDatagramAllowed()) {
    EXPECT_GE(ping->Time(), 0);
  } else {
    EXPECT_EQ(ping->Time(), -1);
  }
}

}  // namespace
