/*
 * Tests the Fps overlay component by feeding it known figures and comparing the text it builds.
 * The fixture's tests add Fps to one scene object, set device readings through fakes, report
 * numbers to the profiler and frame timing classes, then move time on with Engine::Tick. The text
 * changes on a tick only once more than the refresh interval has built up, so figures must be
 * reported before the tick that crosses it. Many of these sources are static and outlive a test,
 * which is why TearDown resets them. The closing tests call the static formatting functions
 * directly and need no engine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "core/config/env_helper.h"
#include "core/utility/utility.h"
#include "diagnostics/fps.h"
#include "nox/build_settings.h"
#include "platform/device/system_info.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_statistics.h"
#include "platform/gui/immediate_gui.h"
#include "platform/profiling/frame_timing.h"
#include "platform/profiling/profiler_recorder.h"
#include "platform/render/scalable_buffer_manager.h"
#include "platform/ui/screen.h"
#include "support/console_capture.h"
#include "platform/object/scene_object.h"
#include "support/device_fakes.h"
#include "support/engine_fixture.h"

namespace {

using engine::BatteryStatus;
using engine::NetworkReachability;
using engine::ProfilerCategory;
using engine::ProfilerStats;

class FpsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first here and torn down last in TearDown, so the overrides work
    // inside its lifetime.
    EngineTest::SetUp();
    // These tests stand in for the measuring side themselves.
    engine::FrameStatistics::SetReporting(false);
    app = engine::SceneObject::Create("Application");
    // Global state: it has to be set before a test adds Fps, and TearDown clears it so that the
    // next test cannot reach this test's object.
    EnvHelper::MainBehaviour = app->AddComponent<engine::Behaviour>();
  }
  void TearDown() override {
    Utility::RemoveAllMon();
    Utility::PingWatchIP.clear();
    engine::FrameTimingManager::Reset();
    engine::ScalableBufferManager::Reset();
    engine::SystemInfo::Reset();
    engine::Screen::Reset();
    engine::ImmediateGui::Reset();
    EnvHelper::MainBehaviour = nullptr;
    // Undoes the switch made in SetUp, which would otherwise stay off for whatever runs next in
    // the same process.
    engine::FrameStatistics::SetReporting(true);
    EngineTest::TearDown();
  }
  // Each step is a quarter of a second, so Advance(2) covers 0.5 s and Advance(12) covers 3 s of
  // engine time.
  static void Advance(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Tick(0.25f);
  }

  // As a member it exists before SetUp and until after TearDown, so a test can preset readings
  // before it adds Fps.
  testing_support::DeviceFakes fakes;
  engine::SceneObject* app = nullptr;
};

TEST_F(FpsTest, ListensToTheThreeMonitorsOnlyWhileEnabled) {
  fakes.reach->now = NetworkReachability::ReachableViaLocalAreaNetwork;
  fakes.battery->now = {BatteryStatus::Discharging, 0.5f};
  // The readings above must be set first: adding the component fills the network and battery texts
  // and starts a ping at once, as the checks below run without a tick.
  Fps* fps = app->AddComponent<Fps>();
  EXPECT_EQ(fps->networkStatus(), "WIFI");
  EXPECT_EQ(fps->batteryStatus(), "Discharging");
  EXPECT_EQ(fps->batteryVal(), "50%");
  EXPECT_EQ(fakes.ping.started, 1);
  fakes.ping.done = true;
  fakes.ping.time = 12;
  Advance(2);
  EXPECT_EQ(fps->pingStatus(), "12 ms!");
  Advance(12);  // the next ping goes unanswered
  EXPECT_EQ(fps->pingStatus(), "timeout");

  fps->set_enabled(false);
  // Both counters are noted after the disable, so any ping or network read during the next 2 s (8
  // steps of 0.25 s) would show as a difference.
  const int pings = fakes.ping.started, reads = fakes.reach->reads;
  fakes.reach->now = NetworkReachability::NotReachable;
  Advance(8);
  EXPECT_EQ(fakes.ping.started, pings) << "its ping pair was the last: the loop stopped";
  EXPECT_EQ(fakes.reach->reads, reads);
  EXPECT_EQ(fps->networkStatus(), "WIFI") << "texts keep their last values";

  // Enabling reads the network again without waiting for a tick, which is how the change made
  // while disabled arrives here.
  fps->set_enabled(true);
  EXPECT_EQ(fps->networkStatus(), "无网");
  EXPECT_EQ(fps->batteryVal(), "50%") << "the battery did not change: no report";
}

TEST_F(FpsTest, RebuildsOnlyWhenMoreThanTheIntervalHasPassed) {
  Fps* fps = app->AddComponent<Fps>();
  // The total must be strictly greater than the interval: 0.33333 s leaves the text empty, and the
  // next tick brings it to 0.33433 s and builds it.
  engine::Engine::Tick(0.33333f);
  EXPECT_EQ(fps->showInfo(), "") << "exactly the interval is not enough";
  engine::Engine::Tick(0.001f);
  EXPECT_NE(fps->showInfo(), "");
  const std::string first = fps->showInfo();
  // Changes a figure the text shows, so a rebuild that came too early would differ from the saved
  // copy. After 0.2 s nothing may change; after 0.4 s the new count must appear.
  ProfilerStats::Report(ProfilerCategory::Render, "Draw Calls Count", 77);
  engine::Engine::Tick(0.2f);
  EXPECT_EQ(fps->showInfo(), first) << "the interval starts again after a rebuild";
  engine::Engine::Tick(0.2f);
  EXPECT_NE(fps->showInfo().find(" Draw Call: 77 \n"), std::string::npos);
}

TEST_F(FpsTest, TextShowsDeviceStatsMonitorsAndTimings) {
  engine::SystemInfo::Set({"Model", "Phone", 3000, "Adreno X", 512, "Vulkan", "Qualcomm", 8192, false});
  engine::Screen::SetResolution(1280, 720);
  fakes.reach->now = NetworkReachability::ReachableViaLocalAreaNetwork;
  fakes.battery->now = {BatteryStatus::Discharging, 0.5f};
  Utility::PingWatchIP = "10.0.0.1";
  Fps* fps = app->AddComponent<Fps>();
  // Main thread samples are in nanoseconds. Four of 20 ms average to 20 ms, which gives 1000 / 20
  // = 50 FPS.
  for (int64_t ns : {20'000'000, 20'000'000, 20'000'000, 20'000'000})
    ProfilerStats::Report(ProfilerCategory::Internal, "Main Thread", ns);
  const std::pair<const char*, int64_t> render[] = {
      {"Draw Calls Count", 12}, {"Batches Count", 9}, {"Saved By Batching Count", 3}, {"Triangles Count", 4000},
      {"Vertices Count", 6000}, {"SetPass Calls Count", 5}, {"Shadow Casters Count", 2},
      {"Visible Skinned Meshes Count", 1}};
  for (const auto& [stat, value] : render) ProfilerStats::Report(ProfilerCategory::Render, stat, value);
  // Memory is reported in bytes: 1536 / 1024 is shown as 1.50 KB and 3 * 1048576 as 3.00 MB.
  ProfilerStats::Report(ProfilerCategory::Memory, "Total Used Memory", 1536);
  ProfilerStats::Report(ProfilerCategory::Memory, "Total Reserved Memory", 3 * 1048576);
  // The two skeleton times share one line of the text, so 1.0 ms and 0.5 ms must add up to 1.50
  // ms.
  ProfilerStats::Report(ProfilerCategory::Scripts, Fps::kUiSkeletonUpdateStat, 1'000'000);
  ProfilerStats::Report(ProfilerCategory::Scripts, Fps::kWorldSkeletonLateUpdateStat, 500'000);
  ProfilerStats::Report(ProfilerCategory::Scripts, Fps::kCameraRenderStat, 2'250'000);
  ProfilerStats::Report(ProfilerCategory::Scripts, Fps::kUiParticleCountStat, 40);
  // Half scale on both axes turns the 1280x720 screen into the 640x360 render resolution expected
  // below.
  engine::ScalableBufferManager::ResizeBuffers(0.5f, 0.5f);
  // These frames are finished before the first tick, so enough timings are waiting when the third
  // update asks for them.
  for (int i = 0; i < 3; ++i) engine::FrameTimingManager::FinishFrame({8.5, 4.25});
  engine::Engine::Tick(0.01f);
  engine::Engine::Tick(0.01f);  // frame updates 1 and 2 skip the timings
  // The first two ticks add up to only 0.02 s, so this one, at 0.42 s, is the first to build the
  // text, and it does so with the timings already read.
  engine::Engine::Tick(0.4f);

  // The whole string is compared, spaces included. The ping field is blank because no ping was
  // answered, and the UIParticle refresh time is 0.00 because nothing reported it.
  const std::string expected =
      "\n Model-Phone SysMemory: 3000MB \n"
      " Adreno X（512MB）\n"
      " Qualcomm（Vulkan）\n"
      " \n"
      " 50.00FPS（20.00ms）\n"
      " Draw Call: 12 \n"
      " Batches: 9  Saved by batching: 3 \n"
      " Tris: 4000  Verts: 6000 \n"
      " Screen: 1280*720  MaxTextureSize: 8192 \n"
      " SetPass calls: 5  Shadow casters: 2 \n"
      " Visible skinned meshes: 1 \n"
      " UIParticle Refresh: 0.00ms \n"
      " UIParticle Count: 40 个 \n"
      " Skeleton 开销: 1.50ms \n"
      " 相机开销: 2.25ms \n"
      " \n"
      " Used Mem: 1.50 KB  Reserved Mem: 3.00 MB \n"
      " \n"
      " Addr: 10.0.0.1 Ping:   \n"
      " 网络状态:WIFI 电池状态: Discharging 电量:50%  \n"
      " 渲染分辨率：640x360\n"
      " CPU: 8.500, GPU: 4.250";
  EXPECT_EQ(fps->showInfo(), expected);
}

TEST_F(FpsTest, MainThreadSamplesNotTakenCountAsZero) {
  Fps* fps = app->AddComponent<Fps>();
  // One 40 ms sample is still divided by all four sample slots: 40 / 4 = 10 ms, hence 100 FPS
  // rather than 25.
  ProfilerStats::Report(ProfilerCategory::Internal, "Main Thread", 40'000'000);
  engine::Engine::Tick(0.5f);
  EXPECT_NE(fps->showInfo().find(" 100.00FPS（10.00ms）"), std::string::npos) << fps->showInfo();
}

TEST_F(FpsTest, RecordersAndDefaultPingTargetFollowTheEnabledState) {
  Fps* fps = app->AddComponent<Fps>();
  EXPECT_EQ(ProfilerStats::RunningRecorders(ProfilerCategory::Internal, "Main Thread"), 1);
  EXPECT_EQ(ProfilerStats::RunningRecorders(ProfilerCategory::Scripts, Fps::kCameraRenderStat), 1);
  // TearDown leaves the target empty, so enabling fills in the default. A target that is already
  // set is kept, as the second half of the test shows.
  EXPECT_EQ(Utility::PingWatchIP, nox::settings::kDefaultPingHost);
  fps->set_enabled(false);
  EXPECT_EQ(ProfilerStats::RunningRecorders(ProfilerCategory::Internal, "Main Thread"), 0);
  EXPECT_EQ(ProfilerStats::RunningRecorders(ProfilerCategory::Render, "Draw Calls Count"), 0);
  EXPECT_EQ(Utility::PingWatchIP, nox::settings::kDefaultPingHost) << "stays after disable";

  Utility::PingWatchIP = "192.0.2.7";
  fps->set_enabled(true);
  EXPECT_EQ(Utility::PingWatchIP, "192.0.2.7") << "a target the scripts set is left alone";
  // A new ping starts as part of enabling, so the address is known without a tick.
  EXPECT_EQ(fakes.ping.last_address, "192.0.2.7");
}

TEST_F(FpsTest, MissingFrameTimingsKeepThePreviousTimesAndAreLogged) {
  Fps* fps = app->AddComponent<Fps>();
  testing_support::ConsoleCapture console;
  engine::Engine::Tick(0.01f);
  engine::Engine::Tick(0.01f);
  EXPECT_EQ(console.Count(engine::LogType::Log, "Skipping frame"), 0) << "the first two updates never ask";
  // Only one finished frame is available at the third update, which is too few, so that update
  // logs and leaves the times at their initial 0.0.
  engine::FrameTimingManager::FinishFrame({7.0, 3.0});
  engine::Engine::Tick(0.01f);
  EXPECT_EQ(console.Count(engine::LogType::Log, "Skipping frame 3, didn't get enough frame timings."), 1);
  EXPECT_EQ(fps->frameTimings().cpuFrameTime(), 0.0);
  engine::FrameTimingManager::FinishFrame({9.0, 5.0});
  engine::Engine::Tick(0.01f);
  // With two frames finished the newest one is taken: 9.0, not the 8.0 that an average with the
  // first would give.
  EXPECT_EQ(fps->frameTimings().cpuFrameTime(), 9.0);
  EXPECT_EQ(fps->frameTimings().gpuFrameTime(), 5.0);
  EXPECT_EQ(fps->frameTimings().frameCount(), 4u);
}

TEST_F(FpsTest, GuiPassDrawsTheTextInGreenOnTheSharedBoxStyle) {
  engine::Screen::SetSafeArea(engine::Rect{30.0f, 12.0f, 1200.0f, 700.0f});
  Fps* fps = app->AddComponent<Fps>();
  engine::Engine::Tick(0.5f);
  // A colour unlike the overlay's green, so the check after the pass can tell a restored value
  // from a leftover one.
  engine::ImmediateGui::set_contentColor({0.2f, 0.3f, 0.4f, 1.0f});
  engine::ImmediateGui::RunPass();
  ASSERT_EQ(engine::ImmediateGui::TextBoxes().size(), 1u);
  const auto& box = engine::ImmediateGui::TextBoxes()[0];
  EXPECT_EQ(box.text, fps->showInfo());
  EXPECT_FALSE(box.placed);
  EXPECT_EQ(box.contentColor, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(box.style.fontSize, 24);
  EXPECT_EQ(box.style.alignment, engine::GuiStyle::Alignment::MiddleLeft);
  EXPECT_EQ(box.style.contentOffset, glm::vec2(30.0f, 12.0f));
  EXPECT_EQ(engine::ImmediateGui::contentColor(), glm::vec4(0.2f, 0.3f, 0.4f, 1.0f)) << "restored";
  EXPECT_EQ(engine::ImmediateGui::boxStyle().fontSize, 24) << "the change stays on the shared style";

  // The safe area is moved before the component is switched off and on, which shows that the first
  // offset survives re-enabling as well.
  engine::Screen::SetSafeArea(engine::Rect{99.0f, 99.0f, 10.0f, 10.0f});
  fps->set_enabled(false);
  engine::ImmediateGui::RunPass();
  EXPECT_TRUE(engine::ImmediateGui::TextBoxes().empty());
  fps->set_enabled(true);
  engine::ImmediateGui::RunPass();
  EXPECT_EQ(engine::ImmediateGui::TextBoxes().at(0).style.contentOffset, glm::vec2(30.0f, 12.0f))
      << "the safe area is read on the first pass only";
}

// On the engine's own frames: the frame reports its timings and statistics
// and runs the GUI pass, so the overlay shows real figures and draws itself.
TEST_F(FpsTest, OnTheEngineFrameShowsRealTimingsAndDrawsEveryFrame) {
  // Turns back on what SetUp switched off, because here the engine has to supply the figures
  // itself.
  engine::FrameStatistics::SetReporting(true);
  Fps* fps = app->AddComponent<Fps>();
  testing_support::ConsoleCapture console;
  for (int i = 0; i < 8; ++i) {
    // The sleep puts a floor under the real frame time. The 0.1f passed to Tick is engine time,
    // and eight of those make 0.8 s, enough for the text to be rebuilt.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    engine::Engine::Tick(0.1f);
  }
  EXPECT_EQ(console.Count(engine::LogType::Log, "Skipping frame"), 0);
  EXPECT_GT(fps->frameTimings().cpuFrameTime(), 0.0);

  const std::string& text = fps->showInfo();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find("Infinity"), std::string::npos) << text;
  double rate = 0.0, ms = 0.0;
  const std::size_t line = text.find("FPS（");
  ASSERT_NE(line, std::string::npos) << text;
  // Steps back from the match to the last newline so that parsing starts at the beginning of that
  // line; a result of 2 means both numbers were read.
  ASSERT_EQ(std::sscanf(text.c_str() + text.rfind('\n', line) + 1, " %lfFPS（%lfms）", &rate, &ms), 2) << text;
  EXPECT_GT(ms, 4.0) << "the main thread's frames are at least the 5 ms slept";
  // Matches the 4 ms bound above: 1000 / 4 = 250 FPS.
  EXPECT_LT(rate, 250.0);
  EXPECT_EQ(text.find("Used Mem: 0 B"), std::string::npos) << "the heap is reported";

  // The frame's own GUI pass drew the overlay.
  ASSERT_EQ(engine::ImmediateGui::TextBoxes().size(), 1u);
  EXPECT_EQ(engine::ImmediateGui::TextBoxes()[0].text, text);
}

TEST(FpsTexts, FriendlySizes) {
  // Pairs on either side of each unit step. The unit is picked from the raw byte count before
  // rounding, so 1048575 stays in KB and prints as 1024.00 KB instead of moving up to 1.00 MB.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.00 KB"},
      {1048575, "1024.00 KB"},
      {1048576, "1.00 MB"},
      {1073741823, "1024.00 MB"},
      {1073741824, "1.00 GB"},
      {5368709120, "5.00 GB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(Fps::FriendlySize(bytes), text) << bytes;
}

TEST(FpsTexts, BatteryAndNetwork) {
  struct Case {
    BatteryStatus status;
    float level;
    const char* text;
    const char* value;
  };
  // The percentage is cut, not rounded: 0.257 gives 25%. A level of 0.99 still prints as a number,
  // while 0.995 already gets the text for a full battery.
  const Case cases[] = {
      {BatteryStatus::Discharging, 0.5f, "Discharging", "50%"},
      {BatteryStatus::Discharging, 0.99f, "Discharging", "99%"},
      {BatteryStatus::NotCharging, 0.0f, "NotCharging", "0%"},
      {BatteryStatus::Charging, 0.995f, "未在充电", "满电"},
      {BatteryStatus::Charging, 1.0f, "未在充电", "满电"},
      {BatteryStatus::Full, 1.0f, "Full", "满电"},
      {BatteryStatus::Unknown, -1.0f, "Unknown", "满电"},
      {BatteryStatus::Charging, 0.257f, "Charging", "25%"},
  };
  for (const Case& c : cases) {
    // Adds the level to a failure message, since the checks in the loop share the same source
    // lines.
    SCOPED_TRACE(c.level);
    std::string text, value;
    Fps::BatteryTexts(c.status, c.level, text, value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(value, c.value);
  }
  EXPECT_EQ(Fps::NetworkText(NetworkReachability::NotReachable), "无网");
  EXPECT_EQ(Fps::NetworkText(NetworkReachability::ReachableViaCarrierDataNetwork), "移动网络");
  EXPECT_EQ(Fps::NetworkText(NetworkReachability::ReachableViaLocalAreaNetwork), "WIFI");
}

}  // namespace
