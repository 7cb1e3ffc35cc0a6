/*
 * Tests the static helpers for projection, angles, files, layers, clicks, render scale and
 * keyboard height, first from C++ and then partly from Lua. Many of them read process-wide state
 * such as the screen size, layer names, active pipeline asset or Java registry, so tests install
 * what a helper needs and the state is put back afterwards. The projection tests build up the
 * camera, its pipeline data and the renderer's features step by step, checking that a missing link
 * gives zero.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/util/util.h"
#include "core/util/util_bindings.h"
#include "platform/java/java_registry.h"
#include "platform/java/player_activity.h"
#include "platform/lua/lua_env.h"
#include "platform/object/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/ui/screen.h"
#include "platform/ui/pointer_events.h"
#include "platform/render/camera_pipeline_data.h"
#include "support/engine_fixture.h"
#include "support/render_fixture.h"
#include "support/temp_dir.h"

using engine::SceneObject;

namespace {

// Counts the clicks it receives, so a test can tell which component on which object was reached.
class Clickable : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
  int clicks = 0;
};

class UtilStaticsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The expected screen points below are worked out from this size: its centre is (640, 360).
    engine::Screen::SetResolution(1280, 720);
    engine::LayerMask::SetLayerName(8, "Fish");
    engine::LayerMask::SetLayerName(9, "Boss");
  }
  void TearDown() override {
    engine::LayerMask::SetLayerName(8, "");
    engine::LayerMask::SetLayerName(9, "");
    // The render scale test installs assets that are its own locals, and the settings hold only a
    // pointer, so the pointer must not last into the next test.
    engine::GraphicsSettings::set_renderPipelineAsset(nullptr);
    EngineTest::TearDown();
  }

  // A main camera at the origin looking along +z, with a renderer.
  engine::Renderer* MainCamera() {
    SceneObject* go = Make("Main Camera");
    // The tag is what makes this the main camera for the lookup. Before it exists, projection
    // answers zero.
    go->set_tag(engine::Camera::kMainCameraTag);
    go->AddComponent<engine::Camera>();
    // Kept in the fixture so the pipeline is still referenced while a test works with the returned
    // renderer.
    pipeline = testing_support::InstallPipeline({{}});
    go->AddComponent<engine::CameraPipelineData>();
    return pipeline->GetRenderer(0);
  }
  std::shared_ptr<engine::RenderPipelineAsset> pipeline;
  static std::shared_ptr<OverrideCameraRenderFeature> Feature(int layer, float fov, glm::vec4 offset = {}) {
    auto f = std::make_shared<OverrideCameraRenderFeature>();
    // The filter is a bit mask, so layer 8 becomes 256. A feature matches through its mask and not
    // by layer number.
    f->settings.filteringSettings.layerMask = 1u << layer;
    f->settings.cameraSettings.cameraFieldOfView = fov;
    f->settings.cameraSettings.offset = offset;
    return f;
  }
};

TEST_F(UtilStaticsTest, WorldToScreenPointThroughTheOverrideCamera) {
  const glm::vec3 ahead{0.0f, 0.0f, 10.0f};
  EXPECT_EQ(Util::WorldToScreenPoint(ahead, "Fish"), glm::vec2(0.0f));  // no main camera
  auto renderer = MainCamera();
  EXPECT_EQ(Util::WorldToScreenPoint(ahead, "Fish"), glm::vec2(0.0f));  // no feature
  // A feature of another kind comes first, so the search has to step over it and go on.
  renderer->features.push_back(std::make_shared<engine::RenderFeature>());
  renderer->features.push_back(Feature(9, 30.0f));
  renderer->features.push_back(Feature(8, 60.0f, {1.0f, 0.0f, 0.0f, 7.0f}));
  renderer->features.push_back(Feature(8, 90.0f));

  const glm::vec2 centre = Util::WorldToScreenPoint(ahead, "Boss");
  EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
  // The first matching feature wins; its offset moves the view.
  const glm::vec2 shifted = Util::WorldToScreenPoint(ahead, "Fish");
  // At 60 degrees, half the screen height over tan 30 is 360 / 0.57735 = 623.54 pixels per unit of
  // slope. The offset of 1 at depth 10 is a slope of 0.1, so x = 640 + 62.354. The 90 degree
  // feature would give 676, and the offset's w of 7 plays no part.
  EXPECT_NEAR(shifted.x, 702.354f, 1e-2f);
  EXPECT_NEAR(shifted.y, 360.0f, 1e-3f);
  // Screen y grows upwards, so a point above the axis lies beyond 360.
  const glm::vec2 up = Util::WorldToScreenPoint({0.0f, 1.0f, 10.0f}, "Boss");
  EXPECT_GT(up.y, 360.0f);

  EXPECT_EQ(Util::WorldToScreenPoint(ahead, "Default"), glm::vec2(0.0f));  // no feature filters layer 0
  EXPECT_EQ(Util::WorldToScreenPoint(ahead, "Nope"), glm::vec2(0.0f));
}

TEST_F(UtilStaticsTest, WorldToScreenPointWithoutPipelineData) {
  SceneObject* go = Make("Main Camera");
  go->set_tag(engine::Camera::kMainCameraTag);
  go->AddComponent<engine::Camera>();
  EXPECT_EQ(Util::WorldToScreenPoint({0.0f, 0.0f, 10.0f}, "Fish"), glm::vec2(0.0f));
  go->AddComponent<engine::CameraPipelineData>();  // without a pipeline asset, so without a renderer
  EXPECT_EQ(Util::WorldToScreenPoint({0.0f, 0.0f, 10.0f}, "Fish"), glm::vec2(0.0f));
}

TEST_F(UtilStaticsTest, InspectorEulers) {
  // Angles past 180 come back as negative, as in 300 - 360 = -60. When the object is upside down,
  // x is mirrored about 90: 10 becomes 180 - 10 = 170, while 270 and 200 become -90 and -160.
  const struct {
    glm::vec3 set, expected;
  } cases[] = {
      {{30.0f, 0.0f, 180.0f}, {150.0f, 0.0f, 180.0f}},  // upside down
      {{300.0f, 0.0f, 0.0f}, {-60.0f, 0.0f, 0.0f}},
      {{10.0f, 270.0f, 200.0f}, {170.0f, -90.0f, -160.0f}},
      {{45.0f, 90.0f, 0.0f}, {45.0f, 90.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set.x);
    SceneObject* go = Make("t");
    go->transform()->set_eulerAngles(c.set);
    const glm::vec3 e = Util::OutputInpectorEulers(*go->transform());
    EXPECT_NEAR(e.x, c.expected.x, 1e-2f);
    EXPECT_NEAR(e.y, c.expected.y, 1e-2f);
    EXPECT_NEAR(e.z, c.expected.z, 1e-2f);
  }
}

TEST_F(UtilStaticsTest, SignedAngleFromTheCodedBase) {
  // 2.9 and 3.0 get the same vector but give -90 and 90, so a fractional code is not rounded up.
  // Taking counterclockwise as positive, code 3 fits a base of (1, 0) and code 1 a base of (0,
  // -1). A zero vector gives 0.
  const struct {
    float code, x, y, angle;
  } cases[] = {{2.9f, 0.0f, 1.0f, -90.0f}, {4.0f, 1.0f, 0.0f, -90.0f}, {3.0f, 0.0f, 1.0f, 90.0f},
               {1.0f, 0.0f, 1.0f, 180.0f}, {0.0f, -1.0f, 1.0f, 45.0f},  {-0.5f, 0.0f, 0.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_NEAR(Util::Vector2SignedAngle(c.code, c.x, c.y), c.angle, 1e-3f) << c.code;
}

TEST_F(UtilStaticsTest, FilesAndLayersAndClicks) {
  testing_support::TempDir dir;
  // The parent folders do not exist yet, so the write has to create them. Before that, reading
  // gives an empty string and no exception.
  const std::string path = (dir.path() / "deep/er/note.txt").string();
  EXPECT_FALSE(Util::FileExists(path));
  EXPECT_EQ(Util::File_ReadAllText(path), "");
  EXPECT_TRUE(Util::File_WriteAllText(path, "第一"));
  // The second write replaces the text and does not add to it.
  EXPECT_TRUE(Util::File_WriteAllText(path, "二"));
  EXPECT_EQ(Util::File_ReadAllText(path), "二");
  // The three leading bytes are a UTF-8 byte order mark, which the reader drops so that callers
  // see only the text.
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFwith mark";
  EXPECT_EQ(Util::File_ReadAllText(path), "with mark");
  EXPECT_FALSE(Util::FileExists(dir.path().string()));  // a folder is not a file

  SceneObject* root = Make("root");
  SceneObject* hidden = Make("hidden", root);
  hidden->SetActive(false);
  Util::ChangeLayer(*root, 4);
  EXPECT_EQ(hidden->layer(), 4);

  auto* own = root->AddComponent<Clickable>();
  auto* off = root->AddComponent<Clickable>();
  off->set_enabled(false);
  auto* child = Make("child", root)->AddComponent<Clickable>();
  // Only enabled handlers on this very object are called: the disabled one beside it and the one
  // on the child stay at 0.
  Util::TriggerClickEvent(*root);
  EXPECT_EQ(own->clicks, 1);
  EXPECT_EQ(off->clicks, 0);
  EXPECT_EQ(child->clicks, 0);
  Util::TriggerClickEvent(*child->sceneObject());
  EXPECT_EQ(own->clicks, 1);  // no bubbling to the parent

  // The handle yields null once the object is destroyed, and is_legal answers false for that.
  engine::Handle<SceneObject> held(hidden);
  EXPECT_TRUE(Util::is_legal(held.Get()));
  engine::Object::DestroyImmediate(hidden);
  EXPECT_FALSE(Util::is_legal(held.Get()));
}

TEST_F(UtilStaticsTest, RenderScaleAndImageMaterial) {
  Util::SetRenderScale(0.5f);  // no active asset: nothing
  engine::RenderPipelineAsset ours, theirs;
  // The pipeline name decides whether the asset is accepted. A different one throws, and the scale
  // keeps its default of 1.
  theirs.pipeline = "Other";
  engine::GraphicsSettings::set_renderPipelineAsset(&ours);
  Util::SetRenderScale(0.75f);
  EXPECT_EQ(ours.renderScale, 0.75f);
  engine::GraphicsSettings::set_renderPipelineAsset(&theirs);
  EXPECT_THROW(Util::SetRenderScale(0.5f), std::invalid_argument);
  EXPECT_EQ(theirs.renderScale, 1.0f);

  auto* image = Make("img")->AddComponent<engine::Image>();
  // Filled in first, so the null check proves that the call cleared it.
  image->material = std::make_shared<engine::RenderPipelineAsset>();
  Util::SetImgMaterialNull(*image);
  EXPECT_EQ(image->material, nullptr);
}

TEST_F(UtilStaticsTest, ScriptsCallUtil) {
  // The classes are bound before the Lua environment is built, so that its scripts can find Util.
  BindUtilClasses();
  testing_support::TempDir dir;
  SceneObject* go = Make("go");
  go->transform()->set_eulerAngles({300.0f, 0.0f, 0.0f});
  engine::lua::LuaEnv env;
  env.SetGlobal("go", go);
  env.SetGlobal("t", go->transform());
  env.SetGlobal("path", (dir.path() / "a/b.txt").string());
  ASSERT_TRUE(env.DoString(R"(
    assert(Util.is_legal(go) and not Util.is_legal(nil))
    assert(Util.File_ReadAllText(path) == "")
    Util.File_WriteAllText(path, "hi")
    assert(Util.FileExists(path) and Util.File_ReadAllText(path) == "hi")
    local x = Util.OutputInpectorEulers(t)
    assert(math.abs(x + 60) < 0.01)
    local sx, sy = Util.WorldToScreenPoint(0, 0, 10, "Fish")
    assert(sx == 0 and sy == 0)
    assert(math.abs(Util.Vector2SignedAngle(3, 0, 1) - 90) < 0.001)
    Util.ChangeLayer(go, 2)
  )"));
  EXPECT_EQ(go->layer(), 2);
}

// The keyboard is measured through the player's window chain: the dialog's
// decor height (500) plus the display's (720) less the visible frame (900).
// (Views here answer both the decor height and the visible frame.)
TEST_F(UtilStaticsTest, KeyboardHeightIsMeasuredThroughThePlayersWindowChain) {
  using engine::java::JavaObject;
  using engine::java::JavaRegistry;
  using engine::java::JavaValue;
  // The registry is shared by the whole process, so it is cleared here and again at the end.
  JavaRegistry::Reset();
  EXPECT_EQ(Util::GetKeyboardHeight(), 0);  // the stand-in activity carries no player object

  auto rect = JavaRegistry::Register("android.graphics.Rect");
  // The rect only hands back what was stored in it: the view writes 900 under "h", and height()
  // reads it later.
  rect->AddMethod("height", "()I", [](JavaObject& self, std::span<const JavaValue>) { return self.Get("h"); });
  auto view = JavaRegistry::Register("android.view.View");
  view->AddMethod("getWindowVisibleDisplayFrame", "(Landroid/graphics/Rect;)V",
                  [](JavaObject&, std::span<const JavaValue> args) -> JavaValue {
                    std::get<std::shared_ptr<JavaObject>>(args[0])->Set("h", int32_t{900});
                    return {};
                  });
  view->AddMethod("getHeight", "()I", [](JavaObject&, std::span<const JavaValue>) -> JavaValue { return 500; });
  auto window = JavaRegistry::Register("android.view.Window");
  window->AddMethod("getDecorView", "()Landroid/view/View;",
                    [view](JavaObject&, std::span<const JavaValue>) -> JavaValue { return view->New(); });
  auto dialogClass = JavaRegistry::Register("android.app.Dialog");
  dialogClass->AddMethod("getWindow", "()Landroid/view/Window;",
                         [window](JavaObject&, std::span<const JavaValue>) -> JavaValue { return window->New(); });
  auto playerClass = JavaRegistry::Register("com.nox.engine.NoxPlayer");
  playerClass->AddMethod("getView", "()Landroid/view/View;",
                         [view](JavaObject&, std::span<const JavaValue>) -> JavaValue { return view->New(); });
  const auto player = playerClass->New();
  const auto activity = JavaRegistry::Register("android.app.Activity")->New();
  activity->Set(engine::java::kPlayerObjectField, player);
  // The lookup starts from this static field, then goes from the activity to the player, its
  // dialog, the window and the decor view. Linking the activity last completes the chain.
  JavaRegistry::Register(engine::java::kPlayerClassName)->SetStaticField("currentActivity", activity);

  EXPECT_EQ(Util::GetKeyboardHeight(), 0);  // no keyboard shown
  // An empty dialog field means no keyboard and gives 0. Setting and clearing it changes the
  // answer each time, so the helper must read the field afresh and not remember a height.
  player->Set(engine::java::kSoftInputDialogField, dialogClass->New());
  EXPECT_EQ(Util::GetKeyboardHeight(), 500 + 720 - 900);
  player->Set(engine::java::kSoftInputDialogField, JavaValue{});
  EXPECT_EQ(Util::GetKeyboardHeight(), 0);
  JavaRegistry::Reset();
}

}  // namespace
