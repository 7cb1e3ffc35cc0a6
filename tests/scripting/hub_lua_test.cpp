/*
 * Drives the hub, its SDK stubs and the gallery wrapper from Lua, to check the script bindings
 * rather than the C++ calls. The fixture registers the bindings, creates a hub and exposes it to a
 * new Lua environment as the global "hub"; tests run chunks, tick frames and read results back
 * through Run or Lua globals. GalleryLua adds temporary app folders, so that saved files can be
 * inspected on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/app/app_paths.h"
#include "platform/assets/texture2d.h"
#include "platform/engine/engine.h"
#include "platform/lua/lua_env.h"
#include "platform/object/scene_object.h"
#include "platform/ui/screen.h"
#include "scripting/hub/application_helper.h"
#include "scripting/hub/hub_lua.h"
#include "scripting/hub/sdk_native_api.h"
#include "support/console_capture.h"
#include "support/device_fakes.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using engine::lua::LuaEnv;
using testing_support::ConsoleCapture;

class HubLua : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterApplicationHubLua();
    // Both containers are static and may still hold callbacks from an earlier test.
    ApplicationHelper::QueueAction.clear();
    ApplicationHelper::LuaDestroyFunc.clear();
    app = engine::SceneObject::Create("Application");
    hub = app->AddComponent<ApplicationHelper>();
    env = std::make_unique<LuaEnv>();
    env->SetGlobal("hub", hub);
  }
  void TearDown() override {
    env.reset();
    EngineTest::TearDown();
    ApplicationHelper::QueueAction.clear();
    ApplicationHelper::LuaDestroyFunc.clear();
  }
  // Gives the first result as text. "<error>" stands both for a chunk that failed and for one that
  // returned nothing, so chunks have to return a value to be told apart from a failure.
  std::string Run(const std::string& code) {
    auto r = env->DoString(code);
    return r && !r->empty() ? r->at(0).AsString() : std::string("<error>");
  }
  static void Frame() { engine::Engine::Tick(0.016f); }

  testing_support::DeviceFakes fakes;
  engine::SceneObject* app = nullptr;
  ApplicationHelper* hub = nullptr;
  std::unique_ptr<LuaEnv> env;
};

TEST_F(HubLua, ScriptsQueueActionsAndInstallTheFrameAndDestroyHooks) {
  ASSERT_TRUE(env->DoString(R"(
    log = {}
    hub:Init(function() log[#log + 1] = "update" end, function() log[#log + 1] = "launcher-destroy" end)
    local a = ApplicationHelper.AddQueue(function() log[#log + 1] = "a" end)
    local b = ApplicationHelper.AddQueue(function() log[#log + 1] = "b" end)
    ApplicationHelper.AddQueue(function() error("queued failure") end)
    ApplicationHelper.AddQueue(function() log[#log + 1] = "c" end)
    ApplicationHelper.RemoveQueue(b)
    ids = a .. "," .. b
    ApplicationHelper.AddLuaDestroyFunc("ui", function() error("destroy failure") end)
    ApplicationHelper.AddLuaDestroyFunc("net", function() log[#log + 1] = "net-destroy" end)
  )"));
  // Installed before the frames run, because the queued error is raised in a frame and not while
  // the chunk above executes.
  ConsoleCapture capture;
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(Run("return ids"), "1,2");
  // Frame 1 runs a, frame 2 is used up by the failing action, frame 3 runs c and frame 4 has
  // nothing queued; b was removed and takes no frame. The update hook still runs in all four,
  // including the one with the failure.
  EXPECT_EQ(Run("return table.concat(log, ',')"), "a,update,update,c,update,update");
  EXPECT_EQ(capture.Count(engine::LogType::Error, "queued failure"), 1);

  engine::Object::DestroyImmediate(app);
  // The failing "ui" function does not keep "net" from running, and the hook given to Init comes
  // last. The log table stays readable because the Lua environment outlives the hub here.
  EXPECT_EQ(Run("return table.concat(log, ',')"), "a,update,update,c,update,update,net-destroy,launcher-destroy");
  EXPECT_EQ(capture.Count(engine::LogType::Error, "destroy failure"), 1);
}

TEST_F(HubLua, ApplicationStaticsFromScripts) {
  EXPECT_EQ(Run("return ApplicationHelper.RealPlatform()"), "android");
  EXPECT_EQ(Run("return tostring(ApplicationHelper.IsEditor())"), "false");
  // DisableReporter is used as a property, not a function. It is set back to false inside the
  // chunk so that the flag does not leak into other tests; the FPS switch is checked from C++
  // afterwards.
  EXPECT_EQ(Run(R"(
    ApplicationHelper.DisableReporter = true
    local a = tostring(ApplicationHelper.DisableReporter)
    ApplicationHelper.DisableReporter = false
    ApplicationHelper.EnableFPS(true)
    return a
  )"),
            "true");
  EXPECT_TRUE(ApplicationHelper::fpsInstance->enabled());
}

TEST_F(HubLua, SdkStubsAnswerTheirFixedValuesAndNeverCallBack) {
  struct Table {
    const char* cls;
    std::span<const SdkStub> stubs;
  };
  const Table tables[] = {{"ApplicationHelper", ApplicationHelperSdkStubs()}, {"SDKNativeAPI", SDKNativeAPI::Stubs()}};
  for (const Table& t : tables) {
    for (const SdkStub& stub : t.stubs) {
      SCOPED_TRACE(std::string(t.cls) + "." + stub.name);
      // Instance stubs need the hub object and colon syntax; the others are called on their class
      // table.
      const std::string call = stub.instance ? std::string("hub:") + stub.name
                                             : std::string(t.cls) + "." + stub.name;
      // Each stub gets a callback and a text argument. Returning the type next to the text
      // separates the string "false" from the boolean, and an empty string from nil; "called"
      // would turn true if a stub ran the callback during the call.
      auto r = env->DoString("called = false; local v = " + call +
                             "(function() called = true end, 'x'); return type(v), tostring(v), called");
      ASSERT_TRUE(r);
      std::string want_type = "nil", want_text = "nil";
      switch (stub.result) {
        case SdkStubResult::EmptyText: want_type = "string"; want_text = ""; break;
        case SdkStubResult::FalseText: want_type = "string"; want_text = "false"; break;
        case SdkStubResult::True: want_type = "boolean"; want_text = "true"; break;
        case SdkStubResult::False: want_type = "boolean"; want_text = "false"; break;
        // A function without a result leaves v nil in Lua, so Nothing and Null look the same to a
        // script and share the defaults.
        case SdkStubResult::Nothing:
        case SdkStubResult::Null: break;
      }
      EXPECT_EQ(r->at(0).AsString(), want_type);
      EXPECT_EQ(r->at(1).AsString(), want_text);
      EXPECT_FALSE(r->at(2).AsBool());
    }
  }
  // The few that differ from "" or nothing.
  EXPECT_EQ(Run("return tostring(ApplicationHelper.CheckATAuthSIM())"), "true");
  EXPECT_EQ(Run("return tostring(SDKNativeAPI.checkATAuthSIM())"), "true");
  EXPECT_EQ(Run("return tostring(SDKNativeAPI.isInstalledWeChat())"), "false");
  EXPECT_EQ(Run("return ApplicationHelper.IsNotificationEnabled()"), "false");
  // The same query answers differently in the two tables: the text "false" here, an empty text in
  // SDKNativeAPI below.
  EXPECT_EQ(Run("return ApplicationHelper.GetAdvertisingTrackingAuthorityStatus()"), "false");
  EXPECT_EQ(Run("return SDKNativeAPI.getAdvertisingTrackingAuthorityStatus()"), "");
  EXPECT_EQ(Run("return tostring(SDKNativeAPI.getLaunchCMD())"), "nil");
}

class GalleryLua : public HubLua {
 protected:
  void SetUp() override {
    HubLua::SetUp();
    std::filesystem::create_directories(package / "builtin");
    // The second folder is the writable one; the gallery paths checked in these tests lie below
    // it.
    ASSERT_TRUE(engine::AppPaths::Configure(package.path(), data.path()));
  }
  void TearDown() override {
    engine::AppPaths::Reset();
    // The screen size is static, and these tests change it.
    engine::Screen::SetResolution(1280, 720);
    HubLua::TearDown();
  }
  testing_support::TempDir package, data;
};

TEST_F(GalleryLua, ScreenshotIsTheBlankFrameSavedAsPngAtTheEndOfTheFrame) {
  // A small, unequal size makes a swapped or fixed width and height show up in the decoded image.
  engine::Screen::SetResolution(40, 30);
  ASSERT_TRUE(env->DoString(R"(
    GalleryWrapper.SaveScreenshotToGallery("Shots", "shot.png", function(ok, path) saved = ok; where = path end)
  )"));
  EXPECT_EQ(env->GetGlobal<bool>("saved"), std::nullopt) << "the capture waits for the end of the frame";
  Frame();
  ASSERT_EQ(env->GetGlobal<bool>("saved"), true);
  const auto where = env->GetGlobal<std::string>("where").value_or("");
  // Both sides are made canonical, since the same file may be spelled differently, for example
  // through a link in the temporary folder's path.
  EXPECT_EQ(std::filesystem::weakly_canonical(where), std::filesystem::weakly_canonical(data / "gallery/Shots/shot.png"));
  std::ifstream in(where, std::ios::binary);
  const std::vector<uint8_t> png{std::istreambuf_iterator<char>(in), {}};
  // The 1x1 size is a placeholder; LoadImage replaces it with the size stored in the PNG.
  engine::Texture2D decoded(1, 1);
  ASSERT_TRUE(decoded.LoadImage(png));
  EXPECT_EQ(decoded.width(), 40);
  EXPECT_EQ(decoded.height(), 30);
  EXPECT_EQ(decoded.GetPixel(20, 15), (engine::Color32{0, 0, 0, 255}));
}

TEST_F(GalleryLua, NoImageOrAHostileNameReportsFailure) {
  // A screen of 0 by 0 gives no picture to save. The callback then receives false and the bare
  // file name in place of a path, hence "false:none.png".
  engine::Screen::SetResolution(0, 0);
  ConsoleCapture capture;
  // The second call tries to climb out of the gallery with "../.." and must fail. The last two
  // store bytes that are no image, which is accepted, and the final one shows that the callback
  // may be omitted.
  ASSERT_TRUE(env->DoString(R"(
    GalleryWrapper.SaveScreenshotToGallery("Shots", "none.png", function(ok, text) first = tostring(ok) .. ":" .. text end)
    GalleryWrapper.SaveImageToGallery("bytes", "../..", "x.png", function(ok, text) second = ok end)
    GalleryWrapper.SaveImageToGallery("bytes", "Raw", "raw.bin", function(ok, text) third = ok end)
    GalleryWrapper.SaveImageToGallery("bytes", "Raw", "quiet.bin")
  )"));
  Frame();
  EXPECT_EQ(env->GetGlobal<std::string>("first"), "false:none.png");
  EXPECT_EQ(env->GetGlobal<bool>("second"), false);
  EXPECT_EQ(env->GetGlobal<bool>("third"), true);
  EXPECT_TRUE(std::filesystem::exists(data / "gallery/Raw/quiet.bin"));
  // Just the "../.." folder causes this warning; the missing screenshot and the two raw files do
  // not.
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "leaves the gallery"), 1);
}

}  // namespace
