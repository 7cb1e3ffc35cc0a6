/*
 * Exercises HttpRequest and its download handlers against local servers and local files.
 * SendWebRequest hands a request to an HttpDriver, and the test then keeps calling Poll and Wait
 * until the request is done; RunToEnd wraps that loop. Afterwards the outcome is read from the
 * request, and the body from the handler the request owns. The static file server gives ordinary
 * answers and the fault server broken or slow ones. Both servers are shared between tests, while
 * the driver belongs to the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/net/download_handler_file.h"
#include "platform/net/http_request.h"
#include "support/console_capture.h"
#include "support/file_bytes.h"
#include "support/fault_server.h"
#include "support/static_file_server.h"
#include "support/temp_dir.h"

using engine::DownloadHandler;
using engine::DownloadHandlerBuffer;
using engine::DownloadHandlerFile;
using engine::HttpDriver;
using engine::HttpRequest;
using engine::HttpResult;
using testing_support::FaultServer;
using testing_support::PatternBytes;
using testing_support::StaticFileServer;
using testing_support::TempDir;

using testing_support::ReadFileText;

namespace {

// Drives `driver` the way the frame loop does until the request ends; seconds taken.
double RunToEnd(HttpRequest& request, HttpDriver& driver, double limit_seconds = 20) {
  const auto start = std::chrono::steady_clock::now();
  request.SendWebRequest(driver);
  while (!request.is_done()) {
    driver.Poll();
    driver.Wait(5);
    // Past the limit the loop gives up with the request possibly still running, so that a hang
    // becomes a failed check on the result instead of a stuck test.
    if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(limit_seconds)) break;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The handler is attached before the request is sent, and BodyOf depends on it being this type.
std::unique_ptr<HttpRequest> BufferedGet(const std::string& url) {
  auto request = HttpRequest::Get(url);
  request->set_download_handler(std::make_unique<DownloadHandlerBuffer>());
  return request;
}

std::string BodyOf(const HttpRequest& request) {
  // The cast is unchecked: use this only on requests from BufferedGet or with a buffer handler set
  // by hand, and not after Dispose, which leaves the handler null.
  return static_cast<DownloadHandlerBuffer*>(request.download_handler())->text();
}

class HttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(nginx().ok()) << "nginx did not start";
    ASSERT_TRUE(faults().ok()) << "the fault server did not start";
  }
  static StaticFileServer& nginx() { return StaticFileServer::Shared(); }
  static FaultServer& faults() { return FaultServer::Shared(); }
  // gtest builds a new fixture for each test, so active_count covers this test's requests alone.
  HttpDriver driver;
};

TEST_F(HttpRequestTest, GetIntoMemoryFromStaticServer) {
  const std::string content = PatternBytes(0, 300000);
  nginx().AddFile("data/big.bin", content);
  auto request = BufferedGet(nginx().url("data/big.bin"));
  EXPECT_FALSE(request->is_done());
  RunToEnd(*request, driver);
  EXPECT_EQ(request->result(), HttpResult::Success) << request->error();
  EXPECT_EQ(request->response_code(), 200);
  EXPECT_EQ(request->downloaded_bytes(), content.size());
  EXPECT_FLOAT_EQ(request->download_progress(), 1.0f);
  EXPECT_TRUE(request->error().empty());
  EXPECT_EQ(BodyOf(*request), content);
  // The name is asked for in lower case although nginx writes "Content-Length", so the lookup has
  // to ignore case.
  EXPECT_EQ(request->GetResponseHeader("content-length"), std::to_string(content.size()));
  EXPECT_EQ(driver.active_count(), 0u);
}

TEST_F(HttpRequestTest, RangeHeaderGivesPartialContentOrRangeError) {
  nginx().AddFile("range.bin", PatternBytes(0, 1000));
  struct Case {
    std::string range;
    long code;
    HttpResult result;
    std::string body;
  };
  // HTTP ranges include their last byte, so 10-19 is ten bytes and pairs with PatternBytes(10,
  // 20). The file ends at byte 999, so a range starting at 1000 cannot be met.
  const std::vector<Case> cases = {
      {"bytes=10-19", 206, HttpResult::Success, PatternBytes(10, 20)},
      {"bytes=990-", 206, HttpResult::Success, PatternBytes(990, 1000)},
      {"bytes=1000-", 416, HttpResult::ProtocolError, ""},
  };
  for (const auto& c : cases) {
    auto request = BufferedGet(nginx().url("range.bin"));
    request->SetRequestHeader("Range", c.range);
    RunToEnd(*request, driver);
    EXPECT_EQ(request->response_code(), c.code) << c.range;
    EXPECT_EQ(request->result(), c.result) << c.range;
    EXPECT_EQ(BodyOf(*request), c.body) << c.range;
  }
}

TEST_F(HttpRequestTest, StatusOf400OrMoreIsAProtocolErrorWithoutBody) {
  struct Case {
    int code;
    HttpResult result;
  };
  // 399 and 400 sit on either side of the boundary, and 204 is a success that carries no body.
  const std::vector<Case> cases = {{200, HttpResult::Success},        {204, HttpResult::Success},
                                   {399, HttpResult::Success},        {400, HttpResult::ProtocolError},
                                   {403, HttpResult::ProtocolError},  {404, HttpResult::ProtocolError},
                                   {500, HttpResult::ProtocolError},  {503, HttpResult::ProtocolError}};
  for (const auto& c : cases) {
    auto request = BufferedGet(faults().url("/status?code=" + std::to_string(c.code)));
    RunToEnd(*request, driver);
    EXPECT_EQ(request->response_code(), c.code);
    EXPECT_EQ(request->result(), c.result) << c.code;
    if (c.result == HttpResult::ProtocolError) {
      EXPECT_NE(request->error().find(std::to_string(c.code)), std::string::npos) << request->error();
      EXPECT_EQ(BodyOf(*request), "") << "an error page is not the resource";
    } else {
      EXPECT_TRUE(request->error().empty()) << request->error();
    }
  }
}

TEST_F(HttpRequestTest, BrokenTransfersAreConnectionErrors) {
  // The answer promises 10000 bytes and ends after 4000, so the status line alone must not make it
  // a success.
  auto truncated = BufferedGet(faults().url("/truncate?n=10000&sent=4000"));
  RunToEnd(*truncated, driver);
  EXPECT_EQ(truncated->result(), HttpResult::ConnectionError);
  EXPECT_FALSE(truncated->error().empty());

  auto refused = BufferedGet("http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()) + "/x");
  RunToEnd(*refused, driver);
  EXPECT_EQ(refused->result(), HttpResult::ConnectionError);
  // No connection was made, so there is no status to report and the code stays 0.
  EXPECT_EQ(refused->response_code(), 0);
}

TEST_F(HttpRequestTest, TimeoutEndsAStalledTransfer) {
  // One path goes quiet after 100 bytes and the other sends nothing, so the limit has to work both
  // before and during a body.
  for (const std::string path : {"/stall?sent=100", "/silent"}) {
    auto request = BufferedGet(faults().url(path));
    request->set_timeout(1);
    const double seconds = RunToEnd(*request, driver);
    EXPECT_EQ(request->result(), HttpResult::ConnectionError) << path;
    // The lower bound shows that the time-out ended the transfer, not some earlier error, with a
    // little slack for the timer. The upper bound is far below the 20 seconds at which RunToEnd
    // gives up.
    EXPECT_GE(seconds, 0.9) << path;
    EXPECT_LT(seconds, 5.0) << path;
  }
}

TEST_F(HttpRequestTest, AbortAndDisposeEndARunningTransfer) {
  auto aborted = BufferedGet(faults().url("/silent"));
  aborted->SendWebRequest(driver);
  // A few polls get the transfer under way. The server does not answer, so it must still be
  // running at the next check.
  for (int i = 0; i < 5; ++i) driver.Poll();
  EXPECT_FALSE(aborted->is_done());
  aborted->Abort();
  // Abort takes effect at once; no further Poll is needed for the request to be done and off the
  // driver.
  EXPECT_TRUE(aborted->is_done());
  EXPECT_EQ(aborted->result(), HttpResult::ConnectionError);
  EXPECT_EQ(aborted->error(), "Request aborted");
  EXPECT_EQ(driver.active_count(), 0u);

  auto disposed = BufferedGet(faults().url("/silent"));
  disposed->SendWebRequest(driver);
  driver.Poll();
  disposed->Dispose();
  EXPECT_TRUE(disposed->is_done());
  // Dispose ends the transfer as Abort does and also lets go of the handler, so a body must be
  // read before it.
  EXPECT_EQ(disposed->download_handler(), nullptr);
  EXPECT_EQ(driver.active_count(), 0u);

  auto dropped = BufferedGet(faults().url("/silent"));
  dropped->SendWebRequest(driver);
  driver.Poll();
  dropped.reset();
  EXPECT_EQ(driver.active_count(), 0u);
  // The request is already destroyed here. This poll would touch freed memory if the driver still
  // kept a pointer to it.
  driver.Poll();
}

TEST_F(HttpRequestTest, SendingTwiceOrAfterDisposeIsRefused) {
  testing_support::ConsoleCapture console;
  auto request = BufferedGet(faults().url("/text?body=once"));
  RunToEnd(*request, driver);
  ASSERT_EQ(request->result(), HttpResult::Success);
  // A refused send still returns an operation that is already done, so a caller waiting on it does
  // not wait for ever.
  EXPECT_TRUE(request->SendWebRequest(driver)->isDone());
  EXPECT_EQ(request->result(), HttpResult::Success) << "the first answer stays";
  EXPECT_EQ(console.Count(engine::LogType::Error, "sent already"), 1);

  auto disposed = BufferedGet(faults().url("/text?body=never"));
  // Disposed before it was ever sent, so the send that follows must fail without reaching the
  // server.
  disposed->Dispose();
  EXPECT_TRUE(disposed->SendWebRequest(driver)->isDone());
  EXPECT_EQ(disposed->result(), HttpResult::ConnectionError);
  EXPECT_EQ(console.Count(engine::LogType::Error, "disposed"), 1);
}

TEST_F(HttpRequestTest, RedirectsAreFollowedFiveTimesAndOnlyToHttp) {
  struct Case {
    std::string path;
    HttpResult result;
  };
  // Five redirects is the last count that works and six is one too many. A redirect to file or ftp
  // fails whatever the count, while one to another http server is followed.
  const std::vector<Case> cases = {
      {"/redirect?n=1", HttpResult::Success},
      {"/redirect?n=5", HttpResult::Success},
      {"/redirect?n=6", HttpResult::ConnectionError},
      {"/redirect-to?url=file:///etc/hostname", HttpResult::ConnectionError},
      {"/redirect-to?url=ftp://127.0.0.1/x", HttpResult::ConnectionError},
      {"/redirect-to?url=" + nginx().url("moved.txt"), HttpResult::Success},
  };
  nginx().AddFile("moved.txt", "landed");
  for (const auto& c : cases) {
    auto request = BufferedGet(faults().url(c.path));
    RunToEnd(*request, driver);
    EXPECT_EQ(request->result(), c.result) << c.path << ": " << request->error();
    // Both redirect routes end in the same text, so one comparison serves the numbered chain and
    // the file on the other server.
    if (c.result == HttpResult::Success) EXPECT_EQ(BodyOf(*request), "landed") << c.path;
    else EXPECT_EQ(BodyOf(*request), "") << c.path;
  }
}

TEST_F(HttpRequestTest, PostSendsRawBodyAndHeaders) {
  // The explicit length carries the body past its embedded zero byte, where a plain C string would
  // stop after "a". The same 13 is expected back as Content-Length.
  const std::string body("a\0b\r\n{\"x\":1}", 13);
  auto request = HttpRequest::Post(faults().url("/echo"), body, "application/x-test");
  request->set_download_handler(std::make_unique<DownloadHandlerBuffer>());
  request->SetRequestHeader("X-Nox", "first");
  // Setting a header again replaces its value. The echo is searched for "first" below to show that
  // the old value was not sent along as well.
  request->SetRequestHeader("X-Nox", "second");
  RunToEnd(*request, driver);
  ASSERT_EQ(request->result(), HttpResult::Success) << request->error();
  const std::string echo = BodyOf(*request);
  EXPECT_NE(echo.find("\"method\": \"POST\""), std::string::npos) << echo;
  EXPECT_NE(echo.find("\"Content-Type\": \"application/x-test\""), std::string::npos) << echo;
  EXPECT_NE(echo.find("\"X-Nox\": \"second\""), std::string::npos) << echo;
  EXPECT_EQ(echo.find("first"), std::string::npos) << echo;
  EXPECT_NE(echo.find("\"Content-Length\": \"13\""), std::string::npos) << echo;
  EXPECT_NE(echo.find(R"(a\u0000b\r\n{\"x\":1})"), std::string::npos) << echo;
}

TEST_F(HttpRequestTest, LocalFilesByUrlAndByPlainPath) {
  TempDir dir;
  const auto path = dir / "with space" / "a.json";
  std::filesystem::create_directories(path.parent_path());
  // The unnamed stream closes at the end of this statement, so the content is on disk before a
  // request reads it.
  std::ofstream(path) << "{\"k\":1}";
  // The same file twice: the URL form needs its space written as %20, while the plain path keeps
  // the real space.
  for (const std::string& url : {"file://" + (dir.path() / "with%20space/a.json").string(), path.string()}) {
    auto request = BufferedGet(url);
    RunToEnd(*request, driver);
    EXPECT_EQ(request->result(), HttpResult::Success) << url << ": " << request->error();
    EXPECT_EQ(BodyOf(*request), "{\"k\":1}") << url;
  }
  auto missing = BufferedGet((dir / "missing.json").string());
  RunToEnd(*missing, driver);
  EXPECT_EQ(missing->result(), HttpResult::ConnectionError);
  EXPECT_FALSE(missing->error().empty());
}

TEST_F(HttpRequestTest, HttpsIsCheckedAgainstTheTrustedAuthority) {
  nginx().AddFile("secure.txt", "over tls");
  auto trusted = BufferedGet(nginx().https_url("secure.txt"));
  // The bundle is set per request and has to be in place before the send, as the handshake checks
  // the server against it.
  trusted->set_ca_bundle(nginx().certificates().ca_bundle().string());
  RunToEnd(*trusted, driver);
  EXPECT_EQ(trusted->result(), HttpResult::Success) << trusted->error();
  EXPECT_EQ(BodyOf(*trusted), "over tls");

  // Our test authority is not in the system's store.
  auto untrusted = BufferedGet(nginx().https_url("secure.txt"));
  RunToEnd(*untrusted, driver);
  EXPECT_EQ(untrusted->result(), HttpResult::ConnectionError);
  // The result alone would also fit a refused connection; the text shows that the certificate
  // check was the cause.
  EXPECT_NE(untrusted->error().find("certificate"), std::string::npos) << untrusted->error();
  EXPECT_EQ(BodyOf(*untrusted), "");
}

// Records what a streaming handler is told, and can ask to stop after some chunks.
class RecordingHandler : public DownloadHandler {
 public:
  // stop_after is the number of the chunk to refuse. Chunks count up from 1, so -1 is never
  // reached and the handler takes everything.
  RecordingHandler(std::size_t buffer_size, int stop_after) : DownloadHandler(buffer_size), stop_after_(stop_after) {}
  void ReceiveContentLength(uint64_t length) override {
    events.push_back("length " + std::to_string(length));
  }
  bool ReceiveData(std::span<const std::byte> chunk) override {
    // A run of chunks is noted as one "data" entry, so the expected event list does not depend on
    // how many chunks arrive.
    if (events.empty() || events.back() != "data") events.push_back("data");
    largest = std::max(largest, chunk.size());
    body.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    // Returns false on exactly the chosen chunk: with 3, the answers are true, true, false.
    return ++chunks != stop_after_;
  }
  bool CompleteContent(bool success) override {
    events.push_back(success ? "complete ok" : "complete failed");
    return true;
  }
  std::vector<std::string> events;
  std::string body;
  std::size_t largest = 0;
  int chunks = 0;

 private:
  int stop_after_;
};

TEST_F(HttpRequestTest, StreamingHandlerGetsLengthThenBoundedChunksThenCompletion) {
  auto request = HttpRequest::Get(faults().url("/bytes?n=10000&chunk=3000&delay_ms=20"));
  request->set_download_handler(std::make_unique<RecordingHandler>(1000, -1));
  RunToEnd(*request, driver);
  // The request owns the handler, so this pointer is good only while the request lives and is not
  // disposed.
  auto* handler = static_cast<RecordingHandler*>(request->download_handler());
  EXPECT_EQ(request->result(), HttpResult::Success) << request->error();
  EXPECT_EQ(handler->events, (std::vector<std::string>{"length 10000", "data", "complete ok"}));
  EXPECT_EQ(handler->body, PatternBytes(0, 10000));
  EXPECT_EQ(handler->largest, 1000u);
  // The server writes pieces of 3000, but the handler's buffer of 1000 sets the chunk size: 10000
  // / 1000 = 10.
  EXPECT_EQ(handler->chunks, 10);
}

TEST_F(HttpRequestTest, StreamingHandlerCanStopTheTransfer) {
  auto request = HttpRequest::Get(faults().url("/bytes?n=100000"));
  request->set_download_handler(std::make_unique<RecordingHandler>(1024, 3));
  RunToEnd(*request, driver);
  auto* handler = static_cast<RecordingHandler*>(request->download_handler());
  EXPECT_EQ(request->result(), HttpResult::DataProcessingError);
  EXPECT_FALSE(request->error().empty());
  // The whole body would need 98 chunks of up to 1024 bytes; after the refusal no further one is
  // delivered. The handler is still told of the end, as a failure.
  EXPECT_EQ(handler->chunks, 3);
  EXPECT_EQ(handler->events.back(), "complete failed");
}

std::vector<std::string> FolderListing(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // directory_iterator gives entries in no particular order, so the names are sorted to make the
  // lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(HttpRequestTest, FileHandlerReplacesTheTargetOnlyOnSuccess) {
  TempDir dir;
  const auto target = dir / "res.bin";
  std::ofstream(target) << "good old content";
  // Three ways to fail: an error status, a body cut short after some bytes, and a server that
  // stays silent until the one-second time-out.
  const std::vector<std::string> failing = {"/status?code=404", "/truncate?n=5000&sent=100", "/silent"};
  for (const auto& path : failing) {
    auto request = HttpRequest::Get(faults().url(path));
    request->set_timeout(1);
    request->set_download_handler(std::make_unique<DownloadHandlerFile>(target));
    RunToEnd(*request, driver);
    EXPECT_NE(request->result(), HttpResult::Success) << path;
    // The old file must survive even when part of a new body had arrived, so the target cannot be
    // written directly.
    EXPECT_EQ(ReadFileText(target), "good old content") << path;
    EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"res.bin"}) << "no temporary file is left";
  }
  auto request = HttpRequest::Get(faults().url("/bytes?n=70000"));
  request->set_download_handler(std::make_unique<DownloadHandlerFile>(target));
  RunToEnd(*request, driver);
  EXPECT_EQ(request->result(), HttpResult::Success) << request->error();
  EXPECT_EQ(ReadFileText(target), PatternBytes(0, 70000));
  EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"res.bin"});
}

TEST_F(HttpRequestTest, FileHandlerIntoAMissingFolderIsADataProcessingError) {
  TempDir dir;
  // The first path brings no body, so the error has to be noticed even when there is nothing to
  // write; the second brings ten bytes. The folder "no" is never created.
  for (const std::string path : {"/empty", "/bytes?n=10"}) {
    auto request = HttpRequest::Get(faults().url(path));
    request->set_download_handler(std::make_unique<DownloadHandlerFile>(dir / "no" / "folder.bin"));
    RunToEnd(*request, driver);
    EXPECT_EQ(request->result(), HttpResult::DataProcessingError) << path;
    EXPECT_NE(request->error().find("folder.bin"), std::string::npos) << request->error();
  }
}

TEST_F(HttpRequestTest, ManyRequestsAtOnceOnOneDriver) {
  std::vector<std::unique_ptr<HttpRequest>> requests;
  for (int i = 0; i < 40; ++i) {
    nginx().AddFile("many/" + std::to_string(i), PatternBytes(i, i + 5000));
    // Every request is sent before the first Poll, so all 40 are active together. Each file begins
    // at its own pattern offset, which would expose bodies swapped between requests.
    requests.push_back(BufferedGet(nginx().url("many/" + std::to_string(i))));
    requests.back()->SendWebRequest(driver);
  }
  EXPECT_EQ(driver.active_count(), 40u);
  while (driver.active_count() > 0) {
    driver.Poll();
    driver.Wait(5);
  }
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(requests[i]->result(), HttpResult::Success) << i;
    EXPECT_EQ(BodyOf(*requests[i]), PatternBytes(i, i + 5000)) << i;
  }
}

TEST_F(HttpRequestTest, ProgressMovesWhileABodyArrivesSlowly) {
  auto request = BufferedGet(faults().url("/bytes?n=40000&chunk=10000&delay_ms=100"));
  auto op = request->SendWebRequest(driver);
  std::vector<float> seen;
  while (!op->isDone()) {
    driver.Poll();
    driver.Wait(5);
    // Notes a value only when it differs from the last one, so the size counts distinct steps and
    // not polls.
    if (seen.empty() || seen.back() != op->progress()) seen.push_back(op->progress());
  }
  EXPECT_EQ(request->result(), HttpResult::Success);
  // The body comes as four pieces 100 ms apart, which leaves time to see values between the start
  // and 1.0. The sorted check then shows that progress never steps back.
  EXPECT_GE(seen.size(), 3u) << "intermediate progress was visible";
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

}  // namespace
