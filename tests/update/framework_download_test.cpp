/*
 * Runs the download manager, its component, an agent helper and the speed counter, mostly against
 * a local HTTP server, and checks both the files written and the events raised. MakeComponent
 * builds a component with a chosen number of agents, Recorder turns the manager's events into log
 * lines and an ended count, and TickUntil runs engine frames until a condition holds. Downloads
 * advance with engine ticks, so the tests attach a recorder, queue tasks, tick and then assert.
 * The counter test stands alone and feeds in its own time steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/collections/game_engine_exception.h"
#include "core/event/event_component.h"
#include "platform/engine/engine.h"
#include "support/app_folders.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "support/file_bytes.h"
#include "support/static_file_server.h"
#include "update/framework/download_component.h"
#include "update/framework/download_counter.h"
#include "update/framework/web_request_download_agent_helper.h"

namespace {

using namespace GameEngine;
using testing_support::StaticFileServer;

class FrameworkDownloadTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folders_ = std::make_unique<testing_support::AppFolders>();
    ASSERT_TRUE(server().ok());
  }
  void TearDown() override {
    folders_.reset();
    EngineTest::TearDown();
  }

  // The server is shared between tests, so files added by one stay visible to the next. Each test
  // therefore uses its own names under fw/.
  static StaticFileServer& server() { return StaticFileServer::Shared(); }

  // A component on its own object with `helpers` agents, the event component in place.
  DownloadComponent* MakeComponent(int32_t helpers) {
    EventComponent::CreateGameEngineObject();
    engine::SceneObject* o = engine::SceneObject::Create("Download");
    // The object stays inactive until the helper count is set, because the component creates its
    // agents when it starts up. Adding it to an active object would start it before the count is
    // known.
    o->SetActive(false);
    auto* c = o->AddComponent<DownloadComponent>();
    c->m_DownloadAgentHelperCount = helpers;
    o->SetActive(true);
    return c;
  }

  std::string Target(const std::string& name) const { return folders_->persistent() + "/dl/" + name; }

  // The limit is real time, while each tick advances engine time by 0.05 s. The short sleep gives
  // the network threads room to work. The condition is tested before the first tick, so one that
  // already holds returns true without running a frame.
  bool TickUntil(const std::function<bool()>& done, double seconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine::Engine::Tick(0.05f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  std::unique_ptr<testing_support::AppFolders> folders_;
};

// Start, success and failure each append a line, and only the last two raise ended, so a test can
// wait for a number of finished tasks whatever their outcome. The handlers capture this, so the
// recorder must stay in place while the manager can still raise events.
struct Recorder {
  std::vector<std::string> log;
  int ended = 0;
  void Attach(DownloadManager& m) {
    m.DownloadStart.Add(EventHandler<DownloadStartEventArgs>(this, &log, [this](engine::Object*, DownloadStartEventArgs& e) {
      log.push_back("start " + std::to_string(e.SerialId()));
    }));
    m.DownloadSuccess.Add(EventHandler<DownloadSuccessEventArgs>(
        this, &ended, [this](engine::Object*, DownloadSuccessEventArgs& e) {
          // The tests compare these lines as text: a task with id 3 that fetched 20000 bytes logs
          // "ok 3 20000".
          log.push_back("ok " + std::to_string(e.SerialId()) + " " + std::to_string(e.CurrentLength()));
          ++ended;
        }));
    m.DownloadFailure.Add(EventHandler<DownloadFailureEventArgs>(
        this, &log, [this](engine::Object*, DownloadFailureEventArgs& e) {
          log.push_back("fail " + std::to_string(e.SerialId()) + " " + e.ErrorMessage());
          ++ended;
        }));
  }
};

TEST_F(FrameworkDownloadTest, AddDownloadRefusesBadArgumentsAndAManagerWithoutAgents) {
  DownloadManager manager;
  struct Case {
    std::string path, uri, message;
  };
  // The manager has no agents in any of the cases, so the first two show that path and uri are
  // checked before the agents. The third has good arguments and is left with the missing agents as
  // the only reason.
  const std::vector<Case> cases = {{"", "http://x/a", "Download path is invalid."},
                                   {"a.bin", "", "Download uri is invalid."},
                                   {"a.bin", "http://x/a", "You must add download agent first."}};
  for (const Case& c : cases) {
    try {
      manager.AddDownload(c.path, c.uri);
      // Reached only when no exception was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.message;
    } catch (const GameEngineException& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST_F(FrameworkDownloadTest, TasksRunOnTheAgentsInPriorityOrderAndTheFourthWaits) {
  // Each file has its own letter and length (20000 times 'a', 20001 times 'b' and so on), so
  // content that lands in the wrong target shows up in the comparison.
  for (int i = 0; i < 5; ++i) server().AddFile("fw/f" + std::to_string(i), std::string(20000 + i, char('a' + i)));
  DownloadComponent* c = MakeComponent(2);
  DownloadManager& m = *c->Manager();
  ASSERT_EQ(m.TotalAgentCount(), 2);
  Recorder r;
  r.Attach(m);
  std::filesystem::create_directories(folders_->persistent() + "/dl");
  // The target already exists, so the content check at the end also proves that a download
  // replaces an old file instead of appending to it.
  testing_support::WriteFileText(Target("f0"), "stale bytes that must go");
  // Added first but with the lowest priority. The two agents take priorities 9 and 5 on the next
  // tick, and this task waits until one of them is free.
  const int32_t low = m.AddDownload(Target("f0"), server().url("/fw/f0"), "t", 0);
  const int32_t high = m.AddDownload(Target("f1"), server().url("/fw/f1"), "t", 9);
  const int32_t mid = m.AddDownload(Target("f2"), server().url("/fw/f2"), "t", 5);
  EXPECT_EQ(m.GetDownloadInfo(mid).DownloadPath(), Target("f2"));
  EXPECT_EQ(m.GetDownloadInfo(mid).DownloadUri(), server().url("/fw/f2"));
  engine::Engine::Tick(0.05f);
  EXPECT_EQ(m.WorkingAgentCount(), 2);
  EXPECT_EQ(m.WaitingTaskCount(), 1);
  EXPECT_EQ(m.GetDownloadInfo(low).Status(), TaskStatus::Todo);
  ASSERT_TRUE(TickUntil([&] { return r.ended == 3; }));
  // Only the first two lines have a fixed place. The third start depends on which transfer ends
  // first, which is also why the success line below is searched for instead of indexed.
  EXPECT_EQ(r.log[0], "start " + std::to_string(high));
  EXPECT_EQ(r.log[1], "start " + std::to_string(mid));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(testing_support::ReadFileText(Target("f" + std::to_string(i))), std::string(20000 + i, char('a' + i)));
  }
  EXPECT_NE(std::find(r.log.begin(), r.log.end(), "ok " + std::to_string(low) + " 20000"), r.log.end());
  EXPECT_GT(m.CurrentSpeed(), 0.0f);
}

TEST_F(FrameworkDownloadTest, AMissingFileFailsTheTaskWithTheRequestsError) {
  DownloadComponent* c = MakeComponent(1);
  Recorder r;
  r.Attach(*c->Manager());
  const int32_t id = c->Manager()->AddDownload(Target("none"), server().url("/fw/missing"));
  ASSERT_TRUE(TickUntil([&] { return r.ended == 1; }));
  // The failure message is the status line of the response, passed on unchanged. The agent is back
  // in the pool afterwards and can take another task.
  EXPECT_EQ(r.log.back(), "fail " + std::to_string(id) + " HTTP/1.1 404 Not Found");
  EXPECT_EQ(c->Manager()->FreeAgentCount(), 1);
}

TEST_F(FrameworkDownloadTest, ATargetOutsideTheAppFoldersFailsWithoutWriting) {
  testing_support::ConsoleCapture console;
  server().AddFile("fw/out", "x");
  DownloadComponent* c = MakeComponent(1);
  Recorder r;
  r.Attach(*c->Manager());
  // The parent step leads out of the persistent folder to its sibling "escaped" directly under the
  // root, which is the place checked below. The server does have the file, so the target path is
  // the only cause of the failure.
  c->Manager()->AddDownload(folders_->persistent() + "/../escaped", server().url("/fw/out"));
  ASSERT_TRUE(TickUntil([&] { return r.ended == 1; }));
  EXPECT_FALSE(std::filesystem::exists(folders_->root() / "escaped"));
  EXPECT_NE(r.log.back().find("outside the app's data folders"), std::string::npos);
}

TEST_F(FrameworkDownloadTest, RemovedAgentTakesNoMoreTasksAndItsObjectIsGone) {
  server().AddFile("fw/r", std::string(5000, 'r'));
  DownloadComponent* c = MakeComponent(2);
  DownloadManager& m = *c->Manager();
  Recorder r;
  r.Attach(m);
  const int32_t id = m.AddDownload(Target("r0"), server().url("/fw/r"));
  engine::Engine::Tick(0.05f);
  ASSERT_EQ(m.WorkingAgentCount(), 1);
  // The helper running the task is removed: its task fails, its agent leaves the pool.
  DownloadAgentHelperBase* running = nullptr;
  for (int32_t i = 0; i < 2; ++i) {
    if (m.GetDownloadInfo(id).IsValid() && c->GetDownloadAgentHelper(i)) running = c->GetDownloadAgentHelper(i);
  }
  ASSERT_NE(running, nullptr);
  // A helper's object is named after its index, so the name converts back to the number that the
  // removal call expects.
  const int32_t index = std::stoi(running->sceneObject()->name());
  EXPECT_TRUE(c->RemoveDownloadAgentHelper(index));
  // A second removal of the same index is refused, and looking it up gives null instead of a
  // dangling helper.
  EXPECT_FALSE(c->RemoveDownloadAgentHelper(index));
  EXPECT_EQ(c->GetDownloadAgentHelper(index), nullptr);
  // Waits for the task to end and for the working count to drop to zero, since the pool size is
  // only settled once no agent is busy.
  ASSERT_TRUE(TickUntil([&] { return r.ended == 1 && m.WorkingAgentCount() == 0; }));
  EXPECT_EQ(m.TotalAgentCount(), 1);
  // The remaining agent must still accept and complete a task after the other one has left.
  m.AddDownload(Target("r1"), server().url("/fw/r"));
  ASSERT_TRUE(TickUntil([&] { return r.ended == 2; }));
  EXPECT_EQ(testing_support::ReadFileText(Target("r1")), std::string(5000, 'r'));
}

TEST_F(FrameworkDownloadTest, PausedManagerHoldsTasksAndResumesThemFromTheFirstByte) {
  server().AddFile("fw/p", std::string(9000, 'p'));
  DownloadComponent* c = MakeComponent(1);
  DownloadManager& m = *c->Manager();
  Recorder r;
  r.Attach(m);
  // The pause arrives as an application notice, and the component passes it on to the manager. The
  // task is added while paused, so it is queued without being refused.
  engine::Engine::SendApplicationPause(true);
  EXPECT_TRUE(m.Paused());
  m.AddDownload(Target("p"), server().url("/fw/p"));
  // Five ticks with a free agent would be plenty to start the task; it still counts as waiting
  // because the manager is paused.
  for (int i = 0; i < 5; ++i) engine::Engine::Tick(0.05f);
  EXPECT_EQ(m.WaitingTaskCount(), 1);
  engine::Engine::SendApplicationPause(false);
  EXPECT_FALSE(m.Paused());
  ASSERT_TRUE(TickUntil([&] { return r.ended == 1; }));
  EXPECT_EQ(testing_support::ReadFileText(Target("p")), std::string(9000, 'p'));
}

TEST_F(FrameworkDownloadTest, HelperRangedFormFetchesTheRestOfAFile) {
  server().AddFile("fw/range", "0123456789");
  engine::SceneObject* o = engine::SceneObject::Create("helper");
  // The helper is used without a manager, so the test plays the agent's part: it listens to the
  // events and resets the helper when the transfer ends.
  auto* helper = o->AddComponent<WebRequestDownloadAgentHelper>();
  std::string got;
  bool done = false;
  helper->DownloadAgentHelperUpdateBytes.Add(EventHandler<DownloadAgentHelperUpdateBytesEventArgs>(
      &got, &got, [&](engine::Object*, DownloadAgentHelperUpdateBytesEventArgs& e) {
        // The event hands over a buffer of which only the range from Offset() over Length() bytes
        // is new. Appending the whole buffer could add bytes that do not belong to this step.
        got.append(reinterpret_cast<const char*>(e.GetBytes().data()) + e.Offset(), e.Length());
      }));
  helper->DownloadAgentHelperUpdateLength.Add(EventHandler<DownloadAgentHelperUpdateLengthEventArgs>(
      &got, &done, [](engine::Object*, DownloadAgentHelperUpdateLengthEventArgs&) {}));
  helper->DownloadAgentHelperComplete.Add(EventHandler<DownloadAgentHelperCompleteEventArgs>(
      &done, &done, [&](engine::Object*, DownloadAgentHelperCompleteEventArgs&) {
        done = true;
        // Reset is called from inside the helper's own event, so the helper has to cope with being
        // cleared while it is still raising it.
        helper->Reset();
      }));
  helper->DownloadAgentHelperError.Add(EventHandler<DownloadAgentHelperErrorEventArgs>(
      &done, &got, [&](engine::Object*, DownloadAgentHelperErrorEventArgs& e) {
        ADD_FAILURE() << e.ErrorMessage();
        // Setting done on an error too lets the wait end at once instead of running into the time
        // limit.
        done = true;
        helper->Reset();
      }));
  // Starts at byte 6 of 10, so the server sends bytes 6 to 9 and nothing that came before.
  helper->Download(server().url("/fw/range"), int64_t{6}, std::any{});
  ASSERT_TRUE(TickUntil([&] { return done; }));
  EXPECT_EQ(got, "6789");
}

TEST(FrameworkDownloadCounterTest, SpeedIsRecomputedEachSecondAndFallsToZeroAfterTheRecordWindow) {
  // Speed is recomputed once a second and looks back over ten seconds. The first Update recomputes
  // at once, so 1000 bytes over 0.5 s give 2000.
  DownloadCounter counter(1.0f, 10.0f);
  counter.RecordDeltaLength(1000);
  // A length of zero adds nothing to the sum.
  counter.RecordDeltaLength(0);
  counter.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(counter.CurrentSpeed(), 2000.0f);
  counter.RecordDeltaLength(1000);  // joins the first node: it covers less than a second
  counter.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(counter.CurrentSpeed(), 2000.0f);  // 2000 bytes over 1 s
  // Elapsed time is now 1.5 s. A recomputation here would give 2000 / 1.5, about 1333, so the
  // unchanged 2000 shows that the old value was kept.
  counter.Update(0.5f, 0.5f);  // within the same second: not recomputed
  EXPECT_FLOAT_EQ(counter.CurrentSpeed(), 2000.0f);
  counter.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(counter.CurrentSpeed(), 1000.0f);  // 2000 bytes over 2 s
  // Four updates made 2 s, and 17 more bring the clock to 10.5 s. The recorded bytes are then
  // older than the window of ten seconds and drop out.
  for (int i = 0; i < 17; ++i) counter.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(counter.CurrentSpeed(), 0.0f);
  // Zero and negative intervals are both refused, in the constructor as well as in the setter.
  for (float bad : {0.0f, -1.0f}) {
    EXPECT_THROW(DownloadCounter(bad, 10.0f), GameEngineException);
    EXPECT_THROW(counter.set_RecordInterval(bad), GameEngineException);
  }
}

}  // namespace
