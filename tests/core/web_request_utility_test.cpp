/*
 * Tests a web helper that reads, posts and downloads, both blocking and as routines, against a
 * static file server and a server that misbehaves on request. Blocking calls return an error
 * beside the result, and a null error means success. Routines are either stepped by hand or
 * started on the main behaviour and carried along by engine frames, with the outcome arriving in a
 * callback. The download tests check files on disk too: a failure must leave the old file as it
 * was and no temporary file behind.
 */
#include "core/web/web_request_utility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/config/env_helper.h"
#include "platform/app/app_paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/net/http_request.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "support/app_folders.h"
#include "support/console_capture.h"
#include "support/file_bytes.h"
#include "support/engine_fixture.h"
#include "support/fault_server.h"
#include "support/static_file_server.h"

using testing_support::AppFolders;
using testing_support::ConsoleCapture;
using testing_support::FaultServer;
using testing_support::PatternBytes;
using testing_support::StaticFileServer;
using W = WebRequestUtility;

using testing_support::ReadFileText;

using testing_support::WriteFileText;

namespace {

// Shows a missing body as a marker text, so that it cannot be mistaken for an empty one in a
// comparison.
std::string Text(const W::OptBytes& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<null>");
}

// Steps a routine by hand the way a caller's routine would, once a frame.
void RunByHand(engine::Routine& routine, double limit_seconds = 20) {
  const auto start = std::chrono::steady_clock::now();
  while (routine.MoveNext()) {
    engine::HttpDriver::Main().Poll();
    engine::HttpDriver::Main().Wait(5);
    // Fails a routine that never ends. A fatal assertion leaves only this helper, so the caller's
    // own checks still run.
    ASSERT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), limit_seconds);
  }
}

// An empty behaviour, needed only as the owner on which routines are started and stopped.
class Host : public engine::Behaviour {};

// Sets up the servers, the main thread dispatcher and the main behaviour that the starters rely
// on.
class WebRequestUtilityTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Checked first, so a server that did not start is reported here and not as a list of odd
    // request errors.
    ASSERT_TRUE(nginx().ok());
    ASSERT_TRUE(faults().ok());
    engine::MainThreadDispatcher::Initialize();
    host_ = engine::SceneObject::Create("MainBehaviour")->AddComponent<Host>();
    EnvHelper::MainBehaviour = host_.Get();
  }
  void TearDown() override {
    // Cleared before the base tear-down, so that no plain pointer to the host is left for later
    // code to use.
    EnvHelper::MainBehaviour = nullptr;
    EngineTest::TearDown();
  }
  // Runs frames until `done` answers true.
  void Frames(const std::function<bool()>& done, double limit_seconds = 20) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      // The tick moves routines and requests forward, and the short sleep gives the servers real
      // time to answer between frames.
      engine::Engine::Tick(0.016f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ASSERT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), limit_seconds);
    }
  }
  std::string Shipped(const std::string& name, const std::string& content) {
    const std::string path = engine::AppPaths::shippedFolder() + "/" + name;
    WriteFileText(path, content);
    // Returned as a plain path without a scheme, so callers also exercise the step that adds one.
    return path;
  }
  std::string Persistent(const std::string& name) { return app.persistent() + "/" + name; }
  static StaticFileServer& nginx() { return StaticFileServer::Shared(); }
  static FaultServer& faults() { return FaultServer::Shared(); }

  AppFolders app;
  engine::Handle<Host> host_;
};

TEST_F(WebRequestUtilityTest, FileSchemeRule) {
  struct Case {
    std::string url, used;
  };
  const std::vector<Case> cases = {
      {"/data/app/a.json", "file:///data/app/a.json"},
      {"/data/httpcache/a.txt", "/data/httpcache/a.txt"},
      {"https://host/a", "https://host/a"},
      {"http://host/a", "http://host/a"},
      {"file:///data/a", "file:///data/a"},
      {"HTTP://host/a", "file://HTTP://host/a"},
      {"relative/a.txt", "file://relative/a.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(W::WithFileScheme(c.url), c.used) << c.url;
}

TEST_F(WebRequestUtilityTest, BlockingReadsOfTheShippedCopy) {
  const std::string json = Shipped("AppConfig.json", "{\"GameID\":46}");
  const std::string empty = Shipped("empty.json", "");
  // The pair holds either an error or a text, never both in these cases. A null error is what
  // marks success.
  const auto [error, text] = W::GetSync(json);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(text, "{\"GameID\":46}");

  // A file that exists but is empty counts as an error with no text, and the message shows the
  // address after the scheme was added.
  const auto [empty_error, empty_text] = W::GetSync(empty);
  EXPECT_EQ(empty_error, "req file://" + empty + " ret empty!!!");
  EXPECT_EQ(empty_text, std::nullopt);

  const auto [bytes_error, bytes] = W::GetBytes(json);
  EXPECT_EQ(bytes_error, std::nullopt) << "a plain path is read as a local file";
  EXPECT_EQ(Text(bytes), "{\"GameID\":46}");
  const auto [file_url_error, file_url_bytes] = W::GetBytes("file://" + json);
  EXPECT_EQ(Text(file_url_bytes), "{\"GameID\":46}");

  // The exact wording for a missing file is left open. Only a non-empty error and a null text are
  // required.
  const auto [missing_error, missing] = W::GetSync(engine::AppPaths::shippedFolder() + "/missing.json");
  EXPECT_TRUE(missing_error && !missing_error->empty());
  EXPECT_EQ(missing, std::nullopt);
}

TEST_F(WebRequestUtilityTest, BlockingReadsOverHttp) {
  nginx().AddFile("web/text.txt", "served \xE4\xBD\xA0");
  struct Case {
    std::string url;
    bool ok;
    std::string needle;  // in the body, or in the error
  };
  // The needle is the whole body for a success and a part of the error for a failure. It is empty
  // for the truncated answer, which matches any text, so there only the presence of an error
  // counts.
  const std::vector<Case> cases = {
      {nginx().url("web/text.txt"), true, "served \xE4\xBD\xA0"},
      {nginx().url("web/none.txt"), false, "404"},
      {faults().url("/status?code=500"), false, "500"},
      {faults().url("/truncate?n=1000&sent=10"), false, ""},
      {faults().url("/empty"), false, " ret empty!!!"},
  };
  for (const auto& c : cases) {
    // Both blocking readers are run on the same address, since they must agree on what counts as a
    // failure.
    const auto [error, text] = W::GetSync(c.url);
    const auto [bytes_error, bytes] = W::GetBytes(c.url);
    EXPECT_EQ(!error, c.ok) << c.url;
    EXPECT_EQ(!bytes_error, c.ok) << c.url;
    if (c.ok) {
      EXPECT_EQ(text, c.needle);
      EXPECT_EQ(Text(bytes), c.needle);
    } else {
      EXPECT_NE(error->find(c.needle), std::string::npos) << *error;
      EXPECT_EQ(text, std::nullopt);
      EXPECT_EQ(bytes, std::nullopt);
    }
  }
}

TEST_F(WebRequestUtilityTest, RoutinesHitTheirTimeOutOnAStalledServer) {
  for (const std::string path : {"/stall?sent=10", "/silent"}) {
    W::OptText error;
    bool called = false;
    // The callback writes to locals by reference, which works because the routine is run to its
    // end within this loop pass.
    auto routine = W::WaitGetBytes(faults().url(path), [&](const W::OptText& e, const W::OptBytes& body) {
      called = true;
      error = e;
      EXPECT_EQ(body, std::nullopt);
    }, 1);
    const auto start = std::chrono::steady_clock::now();
    RunByHand(routine);
    EXPECT_TRUE(called);
    EXPECT_TRUE(error && !error->empty()) << path;
    // The limit passed above is one second. Four leaves room for a slow machine and is still well
    // under the 20 seconds at which RunByHand gives up.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.0);
  }
}

TEST_F(WebRequestUtilityTest, StartersRunOnTheMainBehaviour) {
  const std::string empty = Shipped("empty.txt", "");
  nginx().AddFile("web/hello.txt", "hello");
  std::vector<std::pair<W::OptText, std::string>> texts;
  W::Get(nginx().url("web/hello.txt"), [&](const W::OptText& e, const std::string& t) { texts.push_back({e, t}); });
  // Unlike the blocking call, the callback gets a plain string, so an empty answer arrives as an
  // error with "" and not as null.
  W::Get(empty, [&](const W::OptText& e, const std::string& t) { texts.push_back({e, t}); });
  W::OptBytes bytes;
  W::GetBytesAsync(nginx().url("web/hello.txt"), [&](const W::OptText&, const W::OptBytes& b) { bytes = b; });
  // All three requests run side by side, so the loop waits until both texts and the bytes have
  // come in.
  Frames([&] { return texts.size() == 2 && bytes; });
  // The order of completion is not fixed. Sorting settles it, because an empty optional sorts
  // before one that holds a value, which puts the success first.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts[0], (std::pair<W::OptText, std::string>{std::nullopt, "hello"}));
  EXPECT_EQ(texts[1], (std::pair<W::OptText, std::string>{"req file://" + empty + " ret empty!!!", ""}));
  EXPECT_EQ(Text(bytes), "hello");
}

TEST_F(WebRequestUtilityTest, StartersWithoutMainBehaviourAreLogged) {
  // The starters need a behaviour to run their routine on. Without one they log an error and start
  // nothing.
  EnvHelper::MainBehaviour = nullptr;
  ConsoleCapture console;
  bool called = false;
  W::Get(nginx().url("x"), [&](const W::OptText&, const std::string&) { called = true; });
  W::Post(nginx().url("x"), "d", "text/plain", [&](const std::string&, const std::string&) { called = true; });
  EXPECT_FALSE(W::DownloadFileAsync(nginx().url("x"), "x.bin", nullptr, nullptr, 5));
  // One error for each of the three calls above. The returned reference of the download is empty
  // as well.
  EXPECT_EQ(console.Count(engine::LogType::Error, "no main behaviour"), 3);
  // A frame is run before the check, so a request that had been queued after all would have its
  // chance to call back.
  engine::Engine::Tick(0.016f);
  EXPECT_FALSE(called);
}

TEST_F(WebRequestUtilityTest, BlockingDownloadsReplaceOnlyOnSuccess) {
  nginx().AddFile("web/res.bin", PatternBytes(0, 200000));
  // The folders do not exist yet, so a successful download also has to create them.
  const std::string target = Persistent("res/a/res.bin");
  EXPECT_EQ(W::DownloadSync(nginx().url("web/res.bin"), target), std::nullopt) << "null, not empty, after a success";
  EXPECT_EQ(ReadFileText(target), PatternBytes(0, 200000));
  // The file is overwritten with other text so that the second check proves DownloadFile wrote it,
  // and not the call before.
  WriteFileText(target, "good");
  EXPECT_EQ(W::DownloadFile(nginx().url("web/res.bin"), target), std::nullopt);
  EXPECT_EQ(ReadFileText(target), PatternBytes(0, 200000));

  // Two ways to fail: an error status, and an answer that promises more bytes than arrive. The
  // second is the harder one, because part of a body has already been received by then.
  for (const std::string& url : {nginx().url("web/none.bin"), faults().url("/truncate?n=5000&sent=50")}) {
    WriteFileText(target, "good");
    const auto sync_error = W::DownloadSync(url, target);
    const auto file_error = W::DownloadFile(url, target);
    EXPECT_TRUE(sync_error && !sync_error->empty()) << url;
    EXPECT_TRUE(file_error && !file_error->empty()) << url;
    EXPECT_EQ(ReadFileText(target), "good") << "a failed download keeps the good file";
    // The folder must hold exactly one entry, the target itself. A leftover temporary file would
    // make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Persistent("res/a")), {}), 1) << "no temp left";
  }
  // The source may be a plain local path too, which makes this a copy out of the shipped folder.
  const std::string shipped = Shipped("copy/me.txt", "from the package");
  EXPECT_EQ(W::DownloadSync(shipped, Persistent("copied/me.txt")), std::nullopt);
  EXPECT_EQ(ReadFileText(Persistent("copied/me.txt")), "from the package");
}

TEST_F(WebRequestUtilityTest, DownloadTargetsOutsideTheWritableFoldersAreRefused) {
  nginx().AddFile("web/evil.bin", "evil");
  ConsoleCapture console;
  // Climbing out with a relative path, climbing out from inside the persistent folder, an absolute
  // path elsewhere and an empty target. The check has to look at where the path ends up, since the
  // second one starts with an allowed folder.
  const std::vector<std::string> refused = {"../escape.bin", Persistent("../../escape.bin"), "/tmp/escape.bin", ""};
  for (const auto& target : refused) {
    EXPECT_TRUE(W::DownloadSync(nginx().url("web/evil.bin"), target).has_value()) << target;
    EXPECT_TRUE(W::DownloadFile(nginx().url("web/evil.bin"), target).has_value()) << target;
  }
  // Four targets through two functions give eight log lines, so every refusal is logged as well as
  // returned.
  EXPECT_EQ(console.Count(engine::LogType::Error, "refused"), 8);
  EXPECT_FALSE(std::filesystem::exists(app.root() / "escape.bin"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/escape.bin"));

  EXPECT_EQ(W::DownloadFile(nginx().url("web/evil.bin"), "relative/ok.bin"), std::nullopt);
  EXPECT_EQ(ReadFileText(Persistent("relative/ok.bin")), "evil") << "a relative target is inside the persistent folder";
  // The cache folder is the other place where writing is allowed.
  EXPECT_EQ(W::DownloadFile(nginx().url("web/evil.bin"), app.cache() + "/c.bin"), std::nullopt);
  EXPECT_EQ(ReadFileText(app.cache() + "/c.bin"), "evil");
}

TEST_F(WebRequestUtilityTest, DownloadStarterReportsProgressThenCompletion) {
  std::vector<uint64_t> received;
  std::vector<std::string> events;
  // 60000 bytes in pieces of 15000 with a pause of 60 ms spread the body over many frames, so
  // progress can be seen before the end.
  W::Download(faults().url("/bytes?n=60000&chunk=15000&delay_ms=60"), Persistent("dl/slow.bin"),
              [&](const W::OptText& error) { events.push_back(error ? *error : "done"); },
              [&](uint64_t bytes, float fraction) {
                received.push_back(bytes);
                EXPECT_GE(fraction, 0.0f);
                EXPECT_LE(fraction, 1.0f);
                // Repeated progress is folded into one entry. The expected list of two then shows
                // the order: a report after the completion would add a third.
                if (events.empty() || events.back() != "progress") events.push_back("progress");
              });
  Frames([&] { return !events.empty() && events.back() != "progress"; });
  EXPECT_EQ(events, (std::vector<std::string>{"progress", "done"}));
  // Equal neighbours pass, since a frame may bring no new bytes, but the count must never fall.
  EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));
  EXPECT_GT(received.back(), 0u) << "progress moved while the body arrived";
  EXPECT_EQ(ReadFileText(Persistent("dl/slow.bin")), PatternBytes(0, 60000));
}

TEST_F(WebRequestUtilityTest, StoppingADownloadKeepsTheOldFileAndSkipsTheCompletion) {
  const std::string target = Persistent("dl/stopped.bin");
  WriteFileText(target, "old");
  bool called = false;
  // A hundred pieces at 50 ms take about five seconds, so the ten quick ticks below leave the
  // transfer well in progress when it is stopped.
  const auto ref = W::DownloadFileAsync(faults().url("/bytes?n=100000&chunk=1000&delay_ms=50"), target,
                                        [&](const W::OptText&) { called = true; }, nullptr, 5);
  ASSERT_TRUE(ref);
  for (int i = 0; i < 10; ++i) engine::Engine::Tick(0.016f);
  host_->StopRoutine(ref);
  // More frames after the stop give a late completion the chance to show itself.
  for (int i = 0; i < 3; ++i) engine::Engine::Tick(0.016f);
  EXPECT_FALSE(called);
  // The old text survives because a download replaces its target only after success.
  EXPECT_EQ(ReadFileText(target), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Persistent("dl")), {}), 1) << "no temp left";
  // Stopping the routine must also end its request, or the driver would go on receiving a body
  // nobody wants.
  EXPECT_EQ(engine::HttpDriver::Main().active_count(), 0u);
}

TEST_F(WebRequestUtilityTest, DownloadFileAsyncTimesOutOnAStall) {
  W::OptText error;
  bool called = false;
  // The last argument is the limit of one second. It must end the request even though some bytes
  // had arrived, and those bytes must not appear as a target file.
  W::DownloadFileAsync(faults().url("/stall?sent=100"), Persistent("dl/stall.bin"), [&](const W::OptText& e) {
    called = true;
    error = e;
  }, nullptr, 1);
  const auto start = std::chrono::steady_clock::now();
  Frames([&] { return called; });
  EXPECT_TRUE(error && !error->empty());
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.0);
  EXPECT_FALSE(std::filesystem::exists(Persistent("dl/stall.bin")));
}

// One append situation: what is on disk, what the server answers, and what must be on disk
// afterwards.
struct AppendCase {
  std::string name;
  std::string local;         // the file before (absent when "<none>")
  std::string url_path;      // on the fault server ("nginx:" prefix: on nginx)
  bool ok;
  std::string after;         // the file after
};

TEST_F(WebRequestUtilityTest, AppendOnlyOnAMatchingPartialAnswer) {
  nginx().AddFile("web/whole.bin", PatternBytes(0, 1500));
  // With 1000 bytes on disk, a partial answer starting at 1000 adds the other 500. A whole answer
  // replaces the file, so the 'z' bytes vanish. An answer starting at 500 would repeat bytes and
  // is refused. A complete file asks from 1500, past the end, and the resulting error leaves it
  // alone.
  const std::vector<AppendCase> cases = {
      {"missing file asks from 0", "<none>", "nginx:web/whole.bin", true, PatternBytes(0, 1500)},
      {"1000 bytes get the other 500", PatternBytes(0, 1000), "nginx:web/whole.bin", true, PatternBytes(0, 1500)},
      {"slow 206 over many frames", PatternBytes(0, 1000), "/partial?n=1500&start=1000&chunk=100&delay_ms=20", true,
       PatternBytes(0, 1500)},
      {"server ignoring Range rewrites", std::string(1000, 'z'), "/bytes?n=1500", true, PatternBytes(0, 1500)},
      {"a range from elsewhere is refused", PatternBytes(0, 1000), "/partial?n=1500&start=500", false,
       PatternBytes(0, 1000)},
      {"complete file gets 416", PatternBytes(0, 1500), "nginx:web/whole.bin", false, PatternBytes(0, 1500)},
      {"error status keeps the file", PatternBytes(0, 1000), "/status?code=404", false, PatternBytes(0, 1000)},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    // A file of its own for each case, so no case starts from what another left behind.
    const std::string target = Persistent("append/" + std::to_string(i) + ".bin");
    if (c.local != "<none>") WriteFileText(target, c.local);
    const std::string url = c.url_path.starts_with("nginx:") ? nginx().url(c.url_path.substr(6))
                                                              : faults().url(c.url_path);
    // Starts as an error, so a callback that never runs fails the cases that expect success.
    W::OptText error = "not called";
    int progress_calls = 0;
    auto routine = W::DownloadFileAppend(url, target, [&](const W::OptText& e) { error = e; },
                                         [&](uint64_t, float) { ++progress_calls; }, 5);
    RunByHand(routine);
    EXPECT_EQ(!error, c.ok) << c.name << ": " << error.value_or("");
    EXPECT_EQ(ReadFileText(target), c.after) << c.name;
    // Progress is reported at least once in the failing cases as well.
    EXPECT_GE(progress_calls, 1) << c.name;
  }
}

TEST_F(WebRequestUtilityTest, AppendAsksForTheRangeFromTheFileEnd) {
  const std::string target = Persistent("append/echo.json");
  for (const auto& [local, range] : std::vector<std::pair<std::string, std::string>>{
           {"<none>", "bytes=0-"}, {std::string(1000, 'a'), "bytes=1000-"}}) {
    // The previous answer was saved to this same file, and its length would otherwise become the
    // start of the next range. Removing a file that is not there is no error.
    std::filesystem::remove(target);
    if (local != "<none>") WriteFileText(target, local);
    auto routine = W::DownloadFileAppend(faults().url("/echo"), target, nullptr, nullptr, 5);
    RunByHand(routine);
    // The echo is a whole answer, so it replaced the file: what it says is what we sent.
    EXPECT_NE(ReadFileText(target).find("\"Range\": \"" + range + "\""), std::string::npos) << ReadFileText(target);
  }
}

TEST_F(WebRequestUtilityTest, AppendUsesSixtyFourBitOffsets) {
  const std::string target = Persistent("append/huge.bin");
  // 5 GiB is 5368709120, more than 32 bits can hold. Cut to 32 bits it would become 1073741824,
  // and the request would start at 1 GiB.
  const int64_t five_gib = int64_t{5} << 30;
  // Opening a file for writing does not create its folders, so they are made first.
  std::filesystem::create_directories(Persistent("append"));
  { std::ofstream(target, std::ios::binary); }
  // Growing the file by its size alone avoids writing 5 GiB of data.
  std::filesystem::resize_file(target, static_cast<uintmax_t>(five_gib));  // sparse
  W::OptText error = "not called";
  auto routine = W::DownloadFileAppend(
      faults().url("/partial?n=" + std::to_string(five_gib + 10) + "&start=" + std::to_string(five_gib)), target,
      [&](const W::OptText& e) { error = e; }, nullptr, 5);
  RunByHand(routine);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(std::filesystem::file_size(target), static_cast<uintmax_t>(five_gib + 10));
  std::ifstream in(target, std::ios::binary);
  // Only the last ten bytes are read. They must match the pattern at that offset, which shows that
  // the new bytes went to the end and came from the right place.
  in.seekg(five_gib);
  std::string tail(10, '\0');
  in.read(tail.data(), 10);
  EXPECT_EQ(tail, PatternBytes(static_cast<size_t>(five_gib), static_cast<size_t>(five_gib + 10)));
}

TEST_F(WebRequestUtilityTest, PostAnswers) {
  struct Case {
    std::string path;
    std::string status, detail;
  };
  // The first body decodes to " ok " and a line break and comes back as "ok", so the answer is
  // trimmed. An empty answer counts as a failure even when the request itself worked. The error
  // detail keeps a leading space.
  const std::vector<Case> cases = {
      {"/text?body=%20ok%20%0A", "succ", "ok"},
      {"/empty", "fail", "response is empty"},
      {"/status?code=500", "fail", " HTTP/1.1 500 Internal Server Error"},
  };
  for (const auto& c : cases) {
    std::pair<std::string, std::string> answer;
    auto routine = W::WaitPost(faults().url(c.path), "payload", "text/plain",
                               [&](const std::string& s, const std::string& d) { answer = {s, d}; });
    RunByHand(routine);
    EXPECT_EQ(answer, (std::pair<std::string, std::string>{c.status, c.detail})) << c.path;
  }
  std::pair<std::string, std::string> refused;
  // Nothing is expected to listen on a free port, so the connection itself fails. The wording
  // depends on the system, so only the leading space and some text after it are checked.
  auto routine = W::WaitPost("http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()) + "/", "x",
                             "text/plain", [&](const std::string& s, const std::string& d) { refused = {s, d}; });
  RunByHand(routine);
  EXPECT_EQ(refused.first, "fail");
  EXPECT_TRUE(refused.second.starts_with(" ") && refused.second.size() > 1) << refused.second;
}

TEST_F(WebRequestUtilityTest, PostStarterSendsTheText) {
  std::pair<std::string, std::string> answer;
  W::Post(faults().url("/echo"), "{\"score\":\xE4\xBD\xA0}", "application/json",
          [&](const std::string& s, const std::string& d) { answer = {s, d}; });
  // The status starts empty, so the loop ends once the callback has filled it in.
  Frames([&] { return !answer.first.empty(); });
  EXPECT_EQ(answer.first, "succ");
  // The server sends back the request it saw, so these checks cover what was really sent and not
  // what was asked for.
  EXPECT_NE(answer.second.find("\"method\": \"POST\""), std::string::npos);
  EXPECT_NE(answer.second.find("\"Content-Type\": \"application/json\""), std::string::npos);
}

TEST_F(WebRequestUtilityTest, NativeDownloadCompletesOnTheMainThreadWithoutProgress) {
  nginx().AddFile("web/native.bin", PatternBytes(0, 30000));
  // Filled by both callbacks without a lock, which relies on completions arriving on the main
  // thread. The thread check below covers the successful one.
  std::vector<W::OptText> results;
  bool progress_called = false;
  std::thread::id completed_on;
  // Given to both downloads to show that this variant accepts a progress callback but does not
  // call it.
  auto progress = [&](uint64_t, float) { progress_called = true; };
  W::DownloadFileAsyncNative(nginx().url("web/native.bin"), Persistent("native/ok.bin"), [&](const W::OptText& e) {
    results.push_back(e);
    completed_on = std::this_thread::get_id();
  }, progress, 5);
  W::DownloadFileAsyncNative(nginx().url("web/none.bin"), Persistent("native/none.bin"),
                             [&](const W::OptText& e) { results.push_back(e); }, progress, 5);
  Frames([&] { return results.size() == 2; });
  EXPECT_EQ(completed_on, std::this_thread::get_id());
  EXPECT_FALSE(progress_called);
  // Either download may finish first, so the results are counted: exactly one has no error.
  EXPECT_EQ(std::count(results.begin(), results.end(), std::nullopt), 1);
  EXPECT_EQ(ReadFileText(Persistent("native/ok.bin")), PatternBytes(0, 30000));
  EXPECT_FALSE(std::filesystem::exists(Persistent("native/none.bin")));
}

TEST_F(WebRequestUtilityTest, RoutinesAwaitRequestsUnderTheFrameLoop) {
  nginx().AddFile("web/awaited.txt", "awaited");
  std::string body;
  int frames = 0;
  // The address is taken by value because the coroutine keeps its own copy, while the string
  // passed at the call is a temporary. `out` is a reference and relies on the test waiting below
  // until the body has arrived.
  auto routine = [](std::string url, std::string& out) -> engine::Routine {
    auto request = engine::HttpRequest::Get(url);
    // The handler is set before sending, so that the body has somewhere to go.
    request->set_download_handler(std::make_unique<engine::DownloadHandlerBuffer>());
    // Suspends the routine here. Later frames resume it once the request has finished, and only
    // then is the text read.
    co_await request->SendWebRequest();
    out = static_cast<engine::DownloadHandlerBuffer*>(request->download_handler())->text();
  };
  host_->StartRoutine(routine(nginx().url("web/awaited.txt"), body));
  Frames([&] {
    ++frames;
    return !body.empty();
  });
  EXPECT_EQ(body, "awaited");
  EXPECT_GE(frames, 1);
}

}  // namespace
