/*
 * Exercises the debug menus from both ends: through the console, by option or button name, and
 * through the engine state or script calls that should follow. The fixtures reset the static
 * DebugConsole, register an options object with its startup call and then act as a user of the
 * panel would. The first group covers the base options, the next the mode that hides selected UI,
 * and the later ones the game options, whose switches also reach Lua through a debug table loaded
 * on first use. As most of the state is static, each fixture puts back what its tests change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "diagnostics/base_debug_options.h"
#include "diagnostics/debug_options.h"
#include "diagnostics/debug_panel_helper.h"
#include "platform/console/console.h"
#include "platform/debug/debug_console.h"
#include "platform/device/system_info.h"
#include "platform/engine/target_frame_rate.h"
#include "platform/render/camera.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/render/scalable_buffer_manager.h"
#include "platform/render/shader_level.h"
#include "platform/sdk/log_viewer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "diagnostics/dynamic_resolution_test.h"
#include "diagnostics/fps.h"
#include "diagnostics/show_fps.h"
#include "scripting/hub/application_helper.h"
#include "scripting/lua_host_fixture.h"
#include "core/utility/utility.h"
#include "support/device_fakes.h"
#include "support/engine_fixture.h"

namespace {

using engine::DebugConsole;
using engine::DebugValue;
using engine::OverdrawCounter;
using engine::ScalableBufferManager;
using BaseOptions = Nox::Debugging::DebugOptions;

// Covers the base options. The console is emptied before OnStartup, so only this object's options
// are listed, and `options` points to the same object that the console edits.
class BaseDebugOptionsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DebugConsole::Reset();
    BaseOptions::OnStartup();
    options = BaseOptions::Current();
  }
  void TearDown() override {
    DebugConsole::Reset();
    ScalableBufferManager::Reset();
    // -1 is the engine's default target, the value that FPSLevelEnum::Default also sets.
    engine::TargetFrameRate::set_value(-1);
    engine::SystemInfo::Reset();
    EngineTest::TearDown();
  }
  static engine::Camera* MainCamera() {
    engine::SceneObject* o = Make("Main Camera");
    // The tag is what makes this the main camera; the overdraw switch looks for one and refuses to
    // work without it.
    o->set_tag(engine::Camera::kMainCameraTag);
    return o->AddComponent<engine::Camera>();
  }
  BaseOptions* options = nullptr;
};

TEST_F(BaseDebugOptionsTest, ListsItsOptionsUnderTheGeneralCategoryAndNoButtons) {
  std::vector<std::string> names;
  for (const engine::DebugOption* o : DebugConsole::Options()) {
    EXPECT_EQ(o->category, "1.0 - 通用设置");
    names.push_back(o->shownName());
  }
  // Compared as a whole list, so the order counts too, as does the absence of the overdraw
  // reading, which appears only once the statistics are switched on.
  EXPECT_EQ(names, (std::vector<std::string>{"设置帧率", "OverDraw模式", "动态分辨率", "动态分辨率缩放系数", "OverDraw阈值"}));
  EXPECT_TRUE(DebugConsole::Buttons().empty()) << "both methods take arguments";
  const engine::DebugOption* scale = DebugConsole::FindOption("动态分辨率缩放系数");
  EXPECT_EQ(scale->min, 0.3f);
  EXPECT_EQ(scale->max, 1.5f);
  EXPECT_EQ(scale->step, 0.1f);
  EXPECT_EQ(DebugConsole::containerCount(), 1);
}

TEST_F(BaseDebugOptionsTest, FrameRateLevelReadsTheEngineTarget) {
  // Written past the option, to show that its getter reads the engine and keeps no copy. 45 comes
  // back as a plain number.
  engine::TargetFrameRate::set_value(45);
  EXPECT_EQ(DebugConsole::Value("设置帧率"), DebugValue(45)) << "a rate set elsewhere shows as its number";
  EXPECT_TRUE(DebugConsole::SetValue("设置帧率", DebugValue(30)));
  EXPECT_EQ(engine::TargetFrameRate::value(), 30);
  options->set_FPSLevel(Nox::Debugging::FPSLevelEnum::Default);
  EXPECT_EQ(engine::TargetFrameRate::value(), -1);
}

TEST_F(BaseDebugOptionsTest, ResolutionScaleOnlyWhileDynamicResolutionIsOn) {
  // While the mode is off the value is dropped, not kept for later: the scale stays at 1.0, no
  // buffer is resized, and 0.7 has to be set again once the mode is on.
  DebugConsole::SetValue("动态分辨率缩放系数", DebugValue(0.7f));
  EXPECT_EQ(options->ResolutionScale(), 1.0f) << "not stored";
  EXPECT_EQ(ScalableBufferManager::resizeCount(), 0);

  DebugConsole::SetValue("动态分辨率", DebugValue(true));
  DebugConsole::SetValue("动态分辨率缩放系数", DebugValue(0.7f));
  EXPECT_EQ(ScalableBufferManager::resizeCount(), 1);
  EXPECT_FLOAT_EQ(ScalableBufferManager::widthScaleFactor(), 0.7f);
  EXPECT_FLOAT_EQ(ScalableBufferManager::heightScaleFactor(), 0.7f);
  // The resize count stays at 1 because an unchanged scale is skipped before it reaches the
  // buffers.
  DebugConsole::SetValue("动态分辨率缩放系数", DebugValue(0.7f));
  EXPECT_EQ(ScalableBufferManager::resizeCount(), 1) << "the same value again does nothing";

  DebugConsole::SetValue("动态分辨率", DebugValue(false));
  EXPECT_FLOAT_EQ(ScalableBufferManager::widthScaleFactor(), 0.7f) << "turning the mode off leaves the buffers";
}

TEST_F(BaseDebugOptionsTest, OverdrawStatisticsFollowTheCounterOnTheMainCamera) {
  engine::Camera* camera = MainCamera();
  DebugConsole::SetValue("OverDraw模式", DebugValue(true));
  // Switching the mode on attaches the counter to the main camera's own object.
  OverdrawCounter* counter = camera->sceneObject()->GetComponent<OverdrawCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(counter->enabled());
  EXPECT_EQ(DebugConsole::pinned(), (std::vector<std::string>{"OverDraw屏数", "OverDraw模式"}));
  const engine::DebugOption* shown = DebugConsole::FindOption("OverDraw屏数");
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->readOnly());

  // The comparison uses the unrounded value: 4.96 is under the threshold and prints as 5.0 after
  // rounding to one decimal, while exactly 5.0 reaches it and turns red, printed without decimals.
  const std::pair<float, const char*> cases[] = {{4.96f, "5.0"}, {5.0f, "<color=red>5</color>"}, {0.0f, "0.0"}};
  int notices = 0;
  for (const auto& [overdraw, text] : cases) {
    counter->Report(overdraw);
    EXPECT_EQ(DebugConsole::Value("OverDraw屏数"), DebugValue(std::string(text))) << overdraw;
    // Each report raises exactly one change notice, so `notices` is 3 when the loop ends.
    EXPECT_EQ(DebugConsole::changeNotices("OverDraw屏数"), ++notices);
  }
  // With the threshold raised, 19.5 is below it and prints plainly. This is the fourth notice and
  // is not counted in `notices`.
  options->OverdrawThreshold = 20.0f;
  counter->Report(19.5f);
  EXPECT_EQ(DebugConsole::Value("OverDraw屏数"), DebugValue(std::string("19.5")));

  DebugConsole::SetValue("OverDraw模式", DebugValue(false));
  EXPECT_FALSE(counter->enabled());
  // Enabled by hand, past the option, so that a missing notice is due to the ended subscription
  // and not to a disabled counter.
  counter->set_enabled(true);
  counter->Report(7.0f);
  EXPECT_EQ(DebugConsole::changeNotices("OverDraw屏数"), notices + 1) << "unsubscribed: one more from 19.5 only";
  // Back to off, so that the check after the next switch-on shows that the option itself enabled
  // the counter.
  counter->set_enabled(false);

  MainCamera();  // a newer main camera does not replace a live counter
  DebugConsole::SetValue("OverDraw模式", DebugValue(true));
  EXPECT_TRUE(counter->enabled());
  int shownCount = 0;
  // The comparison adds 1 for each match. Two switch-ons must still give a single entry.
  for (const auto* o : DebugConsole::Options()) shownCount += o->shownName() == "OverDraw屏数";
  EXPECT_EQ(shownCount, 1) << "the option is made once";
}

TEST_F(BaseDebugOptionsTest, ComputeShaderDevicesNameTheOptionSoAndNoCameraIsRefused) {
  // Takes a copy of the current data and changes one field, so the rest of the device description
  // stays as it was.
  engine::SystemInfoData info = engine::SystemInfo::Get();
  info.supportsComputeShaders = true;
  engine::SystemInfo::Set(info);
  testing_support::ConsoleCapture console;
  options->SetOverdrawStatistics(true);
  EXPECT_EQ(console.Count(engine::LogType::Warning, "no main camera"), 1);
  // A refused switch-on must leave no reading behind in the list.
  EXPECT_EQ(DebugConsole::FindOption("OverDraw屏数(CS)"), nullptr);
  MainCamera();
  options->SetOverdrawStatistics(true);
  EXPECT_NE(DebugConsole::FindOption("OverDraw屏数(CS)"), nullptr);
}

// Covers the mode that watches the current selection and hides the selected object, depending on
// the canvas above it.
class HideUiModeTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DebugConsole::Reset();
    DebugOptions::OnStartupExternal();
  }
  void TearDown() override {
    DebugConsole::Reset();
    // The selection is static and would otherwise still point to an object of this test.
    engine::EventSystem::SetSelected(nullptr);
    EngineTest::TearDown();
  }
  static engine::SceneObject* UnderCanvas(const char* name, engine::Canvas::RenderMode mode) {
    engine::SceneObject* root = Make(std::string(name) + " canvas");
    root->AddComponent<engine::Canvas>()->renderMode = mode;
    // The object sits two levels below its canvas, with a panel in between, so the mode has to
    // search up through the parents.
    return Make(name, Make("panel", root));
  }
  // Three frames advance engine time by 0.06 seconds, enough for the scheduled check to run at
  // least once.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Tick(0.02f);
  }
};

TEST_F(HideUiModeTest, HidesSelectedObjectsUnderCameraAndWorldCanvasesUntilTurnedOff) {
  using Mode = engine::Canvas::RenderMode;
  engine::SceneObject* camera = UnderCanvas("camera button", Mode::ScreenSpaceCamera);
  engine::SceneObject* world = UnderCanvas("world button", Mode::WorldSpace);
  engine::SceneObject* overlay = UnderCanvas("overlay button", Mode::ScreenSpaceOverlay);
  engine::SceneObject* loose = Make("no canvas");

  DebugConsole::SetValue("UI消除模式", DebugValue(true));
  DebugConsole::SetValue("UI消除模式", DebugValue(true));  // on twice: one schedule
  // Objects under camera and world canvases are hidden; those under an overlay canvas or none are
  // left active. The world button comes last, so hiding must still work after selections that were
  // passed over.
  const std::pair<engine::SceneObject*, bool> cases[] = {{camera, true}, {overlay, false}, {loose, false}, {world, true}};
  for (const auto& [object, hidden] : cases) {
    engine::EventSystem::SetSelected(object);
    Frames(3);
    EXPECT_EQ(object->activeSelf(), !hidden) << object->name();
  }
  // Switching off restores every object hidden so far, not just the last one selected.
  DebugConsole::SetValue("UI消除模式", DebugValue(false));
  EXPECT_TRUE(camera->activeSelf());
  EXPECT_TRUE(world->activeSelf());

  // The camera button would be hidden again here if the scheduled check were still running.
  engine::EventSystem::SetSelected(camera);
  Frames(3);
  EXPECT_TRUE(camera->activeSelf()) << "the schedule is cancelled";
}

// A plain TEST without an engine fixture, so it resets the static console itself at both ends.
TEST(DebugPanelHelperTest, InitialisesTheConsoleAndSwitchesItsTrigger) {
  DebugConsole::Reset();
  DebugPanelHelper::Init();
  EXPECT_TRUE(DebugConsole::initialized());
  DebugPanelHelper::Close();
  EXPECT_FALSE(DebugConsole::triggerEnabled());
  DebugPanelHelper::Open();
  EXPECT_TRUE(DebugConsole::triggerEnabled());
  // Leaves the console uninitialized for whichever test runs next.
  DebugConsole::Reset();
}

TEST(DebugOptionsPaths, IsFullPathOnThisPlatform) {
  // Here the root of every rooted path is the separator itself.
  const std::pair<const char*, bool> cases[] = {
      {"", false}, {"   ", false}, {"relative/file.txt", false}, {"/", false}, {"/data/file.txt", false}};
  for (const auto& [path, full] : cases) EXPECT_EQ(DebugOptions::IsFullPath(path), full) << path;
  // The length of 4 keeps the embedded zero byte, which a plain C string would cut off after "/a".
  // Such a path is answered with false.
  EXPECT_FALSE(DebugOptions::IsFullPath(std::string("/a\0b", 4)));
}

}  // namespace

namespace lua_host_test {
namespace {

using engine::DebugConsole;
using engine::DebugValue;

// Its functions land in the debug table; their log is a global for the test.
const char* kDebugTable = R"lua(
local log = _G.debugCalls or {}
_G.debugCalls = log
function SetGenerateFishFlag(v) log[#log + 1] = 'SetGenerateFishFlag:' .. tostring(v) end
function SetAsNewComer(v) log[#log + 1] = 'SetAsNewComer:' .. tostring(v) end
function SetDebugLogEnable(v) log[#log + 1] = 'SetDebugLogEnable:' .. tostring(v) end
function GenerateGold() log[#log + 1] = 'GenerateGold' end
editorFlagSeen = ENGINE_EDITOR
)lua";

// Covers the game options together with the Lua side. The scripts log their calls in a global of
// the Lua environment, so the log lasts as long as that environment and starts empty in a new one.
class GameDebugOptionsTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    DebugConsole::Reset();
    DebugOptions::OnStartupExternal();
  }
  void TearDown() override {
    DebugConsole::Reset();
    // The log switch turns these off for the whole process, so later tests would lose their log
    // output without this.
    engine::Console::set_logEnabled(true);
    engine::LogViewer::set_disable(false);
    engine::ShaderLevel::set_globalMaximumLOD(engine::ShaderLevel::kUnlimited);
    LuaHostTest::TearDown();
  }
  static std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    const auto list = LuaEnvUtil::Global().Get<engine::lua::LuaTable>("debugCalls");
    // No list means that the debug table was never loaded in this environment, which reads as no
    // calls.
    if (!list) return calls;
    // Lua sequences start at 1. The dereference relies on every entry being a string, as the debug
    // table writes them.
    for (lua_Integer i = 1; i <= list->Length(); ++i) calls.push_back(*list->Get<std::string>(i));
    return calls;
  }
};

TEST_F(GameDebugOptionsTest, RegistersOnceAndShowsOptionsAndButtonsByCategory) {
  EXPECT_EQ(console_.Count(engine::LogType::Log, "DebugOptions.OnStartupExternal"), 1);
  const std::pair<const char*, const char*> options[] = {
      {"显示帧率", "1.0 - 通用设置"}, {"关闭日志", "1.0 - 通用设置"}, {"DeepLua模式", "1.1 - Lua设置"},
      {"ShaderLOD", "3.0 - 渲染设置"}, {"RenderScale", "2.0 - 渲染管线设置"},
      {"直接跳转新手场", "5.0 - 无限副本设置"}, {"Fish ID", "6.0 - 疯狂副本设置"}, {"停止刷鱼", "6.0 - 疯狂副本设置"}};
  for (const auto& [name, category] : options) {
    const engine::DebugOption* o = DebugConsole::FindOption(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->category, category) << name;
  }
  EXPECT_EQ(DebugConsole::Value("DeepLua模式"), DebugValue(std::string("OFF")));
  // The mode can be read but not set, so the console reports failure.
  EXPECT_FALSE(DebugConsole::SetValue("DeepLua模式", DebugValue(std::string("ON"))));
  EXPECT_EQ(DebugConsole::FindOption("Fish ID")->sort, -2);
  // 129 is the starting value and is what the die button sends until someone changes it.
  EXPECT_EQ(DebugConsole::Value("Fish ID"), DebugValue(129));
  std::vector<std::string> buttons;
  for (const auto* b : DebugConsole::Buttons()) buttons.push_back(b->shownName());
  EXPECT_EQ(buttons, (std::vector<std::string>{"开始记录资源", "停止记录资源", "播放收分特效", "播放爆金币特效"}));
}

TEST_F(GameDebugOptionsTest, ButtonsAndSwitchesReachTheScriptsAndTheCommandRelay) {
  // The module file has to exist before the first switch or button that uses the debug table,
  // since that is when it gets loaded.
  WriteModule(Local(), "nox.framework.script.util.DebugTable", kDebugTable);
  LuaEnvUtil::Init();
  std::vector<std::string> commands;
  LuaEnvUtil::RegisterCmd([&](const std::string& cmd) { commands.push_back(cmd); });

  DebugConsole::Press("播放收分特效");
  // The command joins the effect's name and the current Fish ID, so the untouched default gives
  // "die,129" and setting 7 gives "die,7".
  EXPECT_EQ(commands, (std::vector<std::string>{"die,129"}));
  DebugConsole::SetValue("Fish ID", DebugValue(7));
  DebugConsole::Press("播放收分特效");
  EXPECT_EQ(commands.back(), "die,7");

  // The option says stop while the script function says generate, so the value is inverted on the
  // way: true arrives as SetGenerateFishFlag:false.
  DebugConsole::SetValue("停止刷鱼", DebugValue(true));
  DebugConsole::SetValue("直接跳转新手场", DebugValue(true));
  DebugConsole::Press("播放爆金币特效");
  DebugConsole::SetValue("全局禁用UIParticle", DebugValue(true));  // the scripts define none: skipped
  EXPECT_EQ(DebugConsole::Value("停止刷鱼"), DebugValue(true));
  EXPECT_EQ(DebugConsole::Value("全局禁用UIParticle"), DebugValue(true)) << "stored all the same";

  DebugConsole::SetValue("关闭日志", DebugValue(true));
  // The calls appear in the order of use. The UIParticle switch leaves no entry, because the table
  // has no function for it.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SetGenerateFishFlag:false", "SetAsNewComer:true", "GenerateGold",
                                               "SetDebugLogEnable:true"}));
  EXPECT_FALSE(engine::Console::logEnabled());
  EXPECT_TRUE(engine::LogViewer::disable());
  DebugConsole::SetValue("关闭日志", DebugValue(false));
  EXPECT_TRUE(engine::Console::logEnabled());
  EXPECT_EQ(LuaEnvUtil::Global().Get<bool>("editorFlagSeen"), false);
}

TEST_F(GameDebugOptionsTest, ScriptBackedSwitchesBeforeTheGameEnvironmentOnlyStore) {
  DebugConsole::SetValue("停止刷鱼", DebugValue(true));
  EXPECT_EQ(DebugConsole::Value("停止刷鱼"), DebugValue(true));
  // With no environment the script call is skipped silently, without an error in the log.
  EXPECT_EQ(console_.Count(engine::LogType::Error), 0);
  // The environment made later gets its table on the next use.
  WriteModule(Local(), "nox.framework.script.util.DebugTable", kDebugTable);
  LuaEnvUtil::Init();
  DebugConsole::SetValue("停止刷鱼", DebugValue(false));
  // Only the later switch to false is seen, inverted to true. The value stored before the
  // environment existed is not replayed.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SetGenerateFishFlag:true"}));
  // A restarted environment gets a fresh table.
  LuaEnvUtil::Clear();
  LuaEnvUtil::Init();
  DebugConsole::Press("播放爆金币特效");
  // A log with a single entry shows that the old environment went with its calls and that the
  // table was loaded again into the new one.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GenerateGold"}));
}

TEST_F(GameDebugOptionsTest, EngineSwitches) {
  testing_support::DeviceFakes fakes;  // the overlay's monitors read no device
  engine::SceneObject* app = engine::SceneObject::Create("Application");
  Fps* fps = app->AddComponent<Fps>();
  // Starts disabled so that the first switch has something to change.
  fps->set_enabled(false);
  // The option reaches the overlay through this static pointer, so it has to be set before the
  // switch is used.
  ApplicationHelper::fpsInstance = fps;
  DebugConsole::SetValue("显示帧率", DebugValue(true));
  EXPECT_TRUE(fps->enabled());
  DebugConsole::SetValue("显示帧率", DebugValue(false));
  EXPECT_FALSE(fps->enabled());
  // Cleared because the static pointer could outlive the component, and a later test would then
  // switch a dead object.
  ApplicationHelper::fpsInstance = nullptr;
  // The monitors and the watched addresses are static too, and are emptied so that nothing from
  // the overlay carries on into other tests.
  Utility::RemoveAllMon();
  Utility::PingWatchIP.clear();

  EXPECT_EQ(engine::ShaderLevel::globalMaximumLOD(), engine::ShaderLevel::kUnlimited) << "300 is not applied until set";
  // The option has a stored value of its own: it shows 300 while the engine is still unlimited,
  // and the two agree only after a set.
  EXPECT_EQ(DebugConsole::Value("ShaderLOD"), DebugValue(300));
  DebugConsole::SetValue("ShaderLOD", DebugValue(250));
  EXPECT_EQ(engine::ShaderLevel::globalMaximumLOD(), 250);

  EXPECT_EQ(DebugConsole::Value("RenderScale"), DebugValue(0.0f)) << "no pipeline asset";
  engine::RenderPipelineAsset asset;
  engine::GraphicsSettings::set_renderPipelineAsset(&asset);
  DebugConsole::SetValue("RenderScale", DebugValue(1.5f));
  EXPECT_EQ(asset.renderScale, 1.5f);
  // Changed directly on the asset to show that the option reads the asset each time instead of
  // remembering 1.5.
  asset.renderScale = 0.8f;
  EXPECT_EQ(DebugConsole::Value("RenderScale"), DebugValue(0.8f));
  // The asset is a local variable, so the global pointer to it must be dropped before the test
  // returns.
  engine::GraphicsSettings::set_renderPipelineAsset(nullptr);
}

}  // namespace
}  // namespace lua_host_test

namespace lua_host_test {
namespace {

// Covers the same diagnostics classes as seen from Lua. The environment is started in SetUp, but
// no options are registered with the console, so the script makes its own object.
class DiagnosticsLuaTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    engine::DebugConsole::Reset();
    LuaEnvUtil::Init();
  }
  void TearDown() override {
    engine::DebugConsole::Reset();
    LuaHostTest::TearDown();
  }
};

TEST_F(DiagnosticsLuaTest, ScriptsReachTheGameOptionsThePanelHelperAndThePanels) {
  std::vector<std::string> commands;
  LuaEnvUtil::RegisterCmd([&](const std::string& cmd) { commands.push_back(cmd); });
  engine::SceneObject* o = engine::SceneObject::Create("panels");
  o->AddComponent<ShowFPS>();
  auto* dynamic = o->AddComponent<DynamicResolutionTest>();
  // FishID is set before the effect is played, so the relayed command carries 42 in place of the
  // default.
  ASSERT_TRUE(LuaEnvUtil::DoString(R"lua(
    local options = DebugOptions.New()
    options.FishID = 42
    options:PlayFishDieEffect()
    options._showFPS = true
    deep = options.DeepLuaMode
    shown = options._showFPS
    lod = options.ShaderLOD
    full = DebugOptions.IsFullPath('/data/file')
    DebugPanelHelper.Init()
    DebugPanelHelper.Close()
  )lua"));
  EXPECT_EQ(commands, (std::vector<std::string>{"die,42"}));
  // The script's plain assignments land in the script environment, which is where the results are
  // read back.
  EXPECT_EQ(LuaEnvUtil::ScriptEnv().Get<std::string>("deep"), "OFF");
  EXPECT_EQ(LuaEnvUtil::ScriptEnv().Get<bool>("shown"), true);
  EXPECT_EQ(LuaEnvUtil::ScriptEnv().Get<int>("lod"), 300);
  EXPECT_EQ(LuaEnvUtil::ScriptEnv().Get<bool>("full"), false);
  EXPECT_TRUE(engine::DebugConsole::initialized());
  // Init and Close both ran in the script: the console stays initialized, with only its trigger
  // off.
  EXPECT_FALSE(engine::DebugConsole::triggerEnabled());

  // The components are handed over as globals, so the field writes in the next script must show up
  // on these same C++ objects.
  ASSERT_TRUE(LuaEnvUtil::LuaEnv()->SetGlobal("show", o->GetComponent<ShowFPS>()));
  ASSERT_TRUE(LuaEnvUtil::LuaEnv()->SetGlobal("dyn", dynamic));
  std::string error;
  // This form takes the script as bytes with a chunk name, and fills `error` on failure so the
  // assertion can print the reason.
  ASSERT_TRUE(LuaEnvUtil::DoString(engine::AsBytes(R"lua(
    show.updateInterval = 0.25
    dyn.minResolutionWidthScale = 0.3
    interval = show.updateInterval
  )lua"), "panels", "", &error)) << error;
  EXPECT_EQ(o->GetComponent<ShowFPS>()->updateInterval, 0.25f);
  // Lua holds 0.3 as a double; storing it in the field narrows it to the same float as 0.3f, so
  // exact comparison works.
  EXPECT_EQ(dynamic->minResolutionWidthScale, 0.3f);
}

}  // namespace
}  // namespace lua_host_test
