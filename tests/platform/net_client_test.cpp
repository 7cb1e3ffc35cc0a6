/*
 * Drives HttpClient, whose Get returns only once the transfer has ended, against two shared local
 * servers. The static file server covers ranges, parallel use and TLS; the fault server gives
 * cut-off, stalled, slow and redirected answers. Bodies are made by PatternBytes, so a wrong
 * offset or a lost piece shows up in the comparison.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/net/http_client.h"
#include "support/fault_server.h"
#include "support/static_file_server.h"

using engine::HttpClient;
using engine::HttpClientOptions;
using engine::HttpRange;
using engine::HttpResult;
using testing_support::FaultServer;
using testing_support::PatternBytes;
using testing_support::StaticFileServer;

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a server
    // that did not start.
    ASSERT_TRUE(nginx().ok());
    ASSERT_TRUE(faults().ok());
  }
  static StaticFileServer& nginx() { return StaticFileServer::Shared(); }
  static FaultServer& faults() { return FaultServer::Shared(); }
};

TEST_F(HttpClientTest, RangesOfAStaticFile) {
  nginx().AddFile("client/r.bin", PatternBytes(0, 4096));
  struct Case {
    std::optional<HttpRange> range;
    long code;
    std::string body;
    std::optional<std::string> content_range;
  };
  // HttpRange includes its last byte while PatternBytes excludes its end, so 100-199 pairs with
  // (100, 200). Offset 4096 is one past the last byte, hence 416 with no body.
  const std::vector<Case> cases = {
      {std::nullopt, 200, PatternBytes(0, 4096), std::nullopt},
      {HttpRange{100, 199}, 206, PatternBytes(100, 200), "bytes 100-199/4096"},
      {HttpRange{4000, std::nullopt}, 206, PatternBytes(4000, 4096), "bytes 4000-4095/4096"},
      {HttpRange{4096, std::nullopt}, 416, "", "bytes */4096"},
  };
  HttpClient client;
  for (const auto& c : cases) {
    const auto response = client.Get(nginx().url("client/r.bin"), c.range);
    EXPECT_EQ(response.code, c.code);
    EXPECT_EQ(response.ok(), c.code < 400) << response.error;
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(response.content_range, c.content_range);
  }
}

TEST_F(HttpClientTest, FailuresAreClassified) {
  HttpClientOptions options;
  options.idle_timeout_seconds = 1;
  HttpClient client(options);
  struct Case {
    std::string url;
    HttpResult result;
  };
  // Only an answer with an error status counts as a ProtocolError. A body cut short, a silent
  // server, a port with no listener and six redirects are all ConnectionErrors.
  const std::vector<Case> cases = {
      {faults().url("/status?code=404"), HttpResult::ProtocolError},
      {faults().url("/truncate?n=100&sent=10"), HttpResult::ConnectionError},
      {faults().url("/stall?sent=10"), HttpResult::ConnectionError},
      {faults().url("/silent"), HttpResult::ConnectionError},
      {"http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()) + "/", HttpResult::ConnectionError},
      {faults().url("/redirect?n=6"), HttpResult::ConnectionError},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const auto response = client.Get(c.url);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(response.result, c.result) << c.url << ": " << response.error;
    EXPECT_FALSE(response.error.empty()) << c.url;
    // Holds for the truncated and stalled cases too, where ten bytes did arrive before the
    // failure.
    EXPECT_TRUE(response.body.empty()) << c.url;
    EXPECT_LT(seconds, 5.0) << c.url << " is bounded by the idle time-out";
  }
}

TEST_F(HttpClientTest, IdleTimeoutDoesNotCutASlowButSteadyBody) {
  HttpClientOptions options;
  options.idle_timeout_seconds = 1;
  HttpClient client(options);
  // Five pieces 400 ms apart take longer in total than the one-second limit, yet no single gap
  // reaches it.
  const auto response = client.Get(faults().url("/bytes?n=5000&chunk=1000&delay_ms=400"));
  EXPECT_TRUE(response.ok()) << response.error;
  EXPECT_EQ(response.body, PatternBytes(0, 5000));
}

class CountingSink : public engine::DownloadHandler {
 public:
  // 512 is the buffer size, and so the largest chunk ReceiveData is given.
  CountingSink() : DownloadHandler(512) {}
  bool ReceiveData(std::span<const std::byte> chunk) override {
    ++chunks;
    largest = std::max(largest, chunk.size());
    body.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    return true;
  }
  int chunks = 0;
  std::size_t largest = 0;
  std::string body;
};

TEST_F(HttpClientTest, StreamedReadWithRange) {
  nginx().AddFile("client/s.bin", PatternBytes(0, 10000));
  HttpClient client;
  CountingSink sink;
  const auto response = client.Get(nginx().url("client/s.bin"), HttpRange{2000, std::nullopt}, sink);
  EXPECT_TRUE(response.ok()) << response.error;
  EXPECT_EQ(response.code, 206);
  EXPECT_EQ(response.downloaded_bytes, 8000u);
  EXPECT_TRUE(response.body.empty());
  EXPECT_EQ(sink.body, PatternBytes(2000, 10000));
  EXPECT_EQ(sink.largest, 512u);
  // 8000 bytes make 15 full chunks of 512, which is 7680, and a last one of 320.
  EXPECT_EQ(sink.chunks, 16);
}

TEST_F(HttpClientTest, OneClientPerWorkerThread) {
  // Each file starts at a different pattern offset, so an answer delivered to the wrong worker
  // would not match.
  for (int i = 0; i < 8; ++i) nginx().AddFile("client/w" + std::to_string(i), PatternBytes(i, i + 20000));
  std::atomic<int> good{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t) {
    workers.emplace_back([&, t] {
      HttpClient client;
      for (int n = 0; n < 25; ++n) {
        // Workers start on different files and wrap round: worker 7 reads file 7, then file 0.
        const int i = (t + n) % 8;
        const auto response = client.Get(nginx().url("client/w" + std::to_string(i)));
        if (response.ok() && response.body == PatternBytes(i, i + 20000)) ++good;
      }
    });
  }
  for (auto& w : workers) w.join();
  // Workers only count their successes in the atomic; the single check waits until they have all
  // been joined.
  EXPECT_EQ(good.load(), 8 * 25);
}

TEST_F(HttpClientTest, HttpsWithNamedAuthorityOnly) {
  nginx().AddFile("client/tls.txt", "secret-free");
  HttpClientOptions trusted;
  trusted.ca_bundle = nginx().certificates().ca_bundle().string();
  EXPECT_EQ(HttpClient(trusted).Get(nginx().https_url("client/tls.txt")).body, "secret-free");
  // This client names no authority, so the handshake fails before any of the file is delivered.
  const auto refused = HttpClient().Get(nginx().https_url("client/tls.txt"));
  EXPECT_EQ(refused.result, HttpResult::ConnectionError);
  EXPECT_TRUE(refused.body.empty());
}

}  // namespace
