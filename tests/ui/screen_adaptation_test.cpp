/*
 * Checks how the UI adapts to the screen: cutout insets become a safe area, the safe area pulls
 * panels in, backgrounds grow to cover the screen, pixels convert to canvas coordinates, and a
 * drawer outlines the safe area. Screen, the Java registry and the kept safe area are static state
 * that outlives a test, so the shared fixture resets them before and after each one. A test sets
 * up its device and resolution first, then builds its components, and then runs Engine::Tick so
 * that they start and lay out. Cutout values come from a fake chain of Java objects that the code
 * under test walks from the activity down to the cutout.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/sprite.h"
#include "platform/assets/texture2d.h"
#include "platform/engine/engine.h"
#include "platform/java/java_registry.h"
#include "platform/lua/lua_env.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "ui/canvas/ui_coordinate_convertor.h"
#include "platform/ui/immediate_lines.h"
#include "ui/screen/safe_area_ext.h"
#include "ui/screen/screen_safe_area_drawer.h"
#include "ui/screen/ui_adapter.h"
#include "ui/ui_bindings.h"

namespace {

using engine::Screen;
using engine::java::JavaRegistry;
using engine::java::JavaValue;
using Foundation::UI::UICoordinateConvertor;

// The Android side of a device with a display cutout of the given insets:
// the activity, its window, the decor view, the window insets and the cutout.
// A null `cutout` is a device whose insets report none.
struct FakeDevice {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool hasCutout = true;
  // Counts the inset getters only, not the steps through activity, window and view. One full
  // reading therefore adds 4.
  int calls = 0;

  // Registers the classes from the cutout outwards, because each step's function captures the
  // class that the step returns. The getters capture this device by address, so it must stay alive
  // while they can be called, and a field changed after Install shows in the next reading.
  void Install(int apiLevel, const std::string& model) {
    JavaRegistry::SetApiLevel(apiLevel);
    JavaRegistry::SetDeviceModel(model);
    auto cutoutClass = JavaRegistry::Register("android.view.DisplayCutout");
    // Takes a pointer to the member rather than its value, so one helper serves the four sides and
    // reads the field at call time.
    auto inset = [this](int FakeDevice::*field) {
      return [this, field](engine::java::JavaObject&, std::span<const JavaValue>) -> JavaValue {
        ++calls;
        return static_cast<int32_t>(this->*field);
      };
    };
    cutoutClass->AddMethod("getSafeInsetLeft", "()I", inset(&FakeDevice::left))
        .AddMethod("getSafeInsetTop", "()I", inset(&FakeDevice::top))
        .AddMethod("getSafeInsetRight", "()I", inset(&FakeDevice::right))
        .AddMethod("getSafeInsetBottom", "()I", inset(&FakeDevice::bottom));
    // Builds a method without arguments that returns an object. The result class is written with
    // slashes because it goes into a JNI signature: "android/view/View" becomes
    // "()Landroid/view/View;", while Register takes the dotted name.
    auto chain = [](const std::shared_ptr<engine::java::JavaClass>& cls, const char* method, const char* result,
                    std::function<JavaValue()> next) {
      cls->AddMethod(method, std::string("()L") + result + ";",
                     [next](engine::java::JavaObject&, std::span<const JavaValue>) { return next(); });
    };
    auto insets = JavaRegistry::Register("android.view.WindowInsets");
    chain(insets, "getDisplayCutout", "android/view/DisplayCutout", [this, cutoutClass]() -> JavaValue {
      // An empty JavaValue plays the part of Java's null, which getDisplayCutout returns on a
      // device without a cutout.
      if (!hasCutout) return {};
      return cutoutClass->New();
    });
    auto view = JavaRegistry::Register("android.view.View");
    chain(view, "getRootWindowInsets", "android/view/WindowInsets", [insets]() -> JavaValue { return insets->New(); });
    auto window = JavaRegistry::Register("android.view.Window");
    chain(window, "getDecorView", "android/view/View", [view]() -> JavaValue { return view->New(); });
    auto activity = JavaRegistry::Register("android.app.Activity");
    chain(activity, "getWindow", "android/view/Window", [window]() -> JavaValue { return window->New(); });
    // The entry to the chain: the walk starts at the player class's static currentActivity field.
    JavaRegistry::Register(SafeAreaExt::kPlayerClass)->SetStaticField("currentActivity", activity->New());
  }
};

// Resets the static state on both sides of a test. SafeAreaExt keeps the first cutout it reads, so
// without its reset one test's insets would answer the next test's question.
class ScreenTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
    JavaRegistry::Reset();
    SafeAreaExt::Reset();
    Screen::Reset();
  }
  void TearDown() override {
    JavaRegistry::Reset();
    SafeAreaExt::Reset();
    Screen::Reset();
    EngineTest::TearDown();
  }
};

using SafeArea = ScreenTest;

TEST_F(SafeArea, IsAskedOnceOnDevicesThatReportCutouts) {
  FakeDevice device{.left = 80, .top = 5, .right = 60, .bottom = 7};
  device.Install(28, "Pixel 3");
  Screen::SetResolution(2340, 1080);
  testing_support::ConsoleCapture console;
  // The rectangle is not an ordinary one: x holds the left inset and y the right inset, while
  // width and height are the full screen size. The top 5 and bottom 7 are read but do not appear
  // in it.
  EXPECT_EQ(SafeAreaExt::GetScreenSafeArea(), (engine::Rect{80, 60, 2340, 1080}));
  EXPECT_TRUE(console.Contains("Safe Area:(x:80.00, y:60.00, width:2340.00, height:1080.00)"));
  EXPECT_EQ(device.calls, 4) << "all four insets are read";

  // Kept for the process: a rotation or new insets change nothing.
  Screen::SetResolution(1080, 2340);
  // The getters read this field live, so a second reading would give x = 1 and raise the call
  // count to 8.
  device.left = 1;
  EXPECT_EQ(SafeAreaExt::GetScreenSafeArea(), (engine::Rect{80, 60, 2340, 1080}));
  EXPECT_EQ(device.calls, 4);
}

// A zero answer has several causes, and each case isolates one. The first three devices do have a
// cutout with insets 80 and 60, so there only the API level or the model name leads to zero; the
// last one has a plain model and a high enough level but reports no cutout.
TEST_F(SafeArea, IsZeroWhereThePlatformReportsNoCutout) {
  const struct {
    const char* what;
    int api;
    const char* model;
    bool hasCutout;
  } cases[] = {
      {"API level 27", 27, "Pixel", true},
      {"an emulator image", 30, "Android SDK built for x86", true},
      {"an emulator image in lower case", 30, "sdk_gphone_x86", true},
      {"no cutout", 30, "Pixel", false},
  };
  for (const auto& c : cases) {
    // Only the registry is reset between cases, not SafeAreaExt. That is deliberate ground for the
    // last step: had a zero been kept, the final device would not be asked.
    JavaRegistry::Reset();
    FakeDevice device{.left = 80, .right = 60, .hasCutout = c.hasCutout};
    device.Install(c.api, c.model);
    EXPECT_EQ(SafeAreaExt::GetScreenSafeArea(), engine::Rect{}) << c.what;
  }
  // Nothing was kept: a device that reports one later is asked.
  JavaRegistry::Reset();
  FakeDevice device{.left = 80, .right = 60};
  device.Install(30, "Pixel");
  EXPECT_EQ(SafeAreaExt::GetScreenSafeArea().x, 80.0f);
}

TEST_F(SafeArea, APlatformFailureIsLoggedAndAnsweredWithZero) {
  // With the player class gone, the walk fails at its first step although the API level would
  // allow it. The caller gets zero, and exactly one error is logged.
  JavaRegistry::SetApiLevel(30);
  JavaRegistry::Unregister(SafeAreaExt::kPlayerClass);
  testing_support::ConsoleCapture console;
  EXPECT_EQ(SafeAreaExt::GetScreenSafeArea(), engine::Rect{});
  EXPECT_EQ(console.Count(engine::LogType::Error, "SafeAreaExt"), 1);
}

// The engine's own player class: a plain start asks it without an error and
// hears of no cutout; a safe area smaller than the screen is its cutout.
TEST_F(SafeArea, TheEnginesPlayerClassFollowsTheScreensSafeArea) {
  testing_support::ConsoleCapture console;
  Screen::SetResolution(2340, 1080);
  EXPECT_EQ(SafeAreaExt::GetScreenSafeArea(), engine::Rect{});
  EXPECT_EQ(console.Count(engine::LogType::Error), 0);

  // The width is 2340 - 90 - 40 = 2210, which leaves 90 pixels on the left and 40 on the right.
  // These come back as x and y of the result, with the full screen size beside them. The zero
  // answered just before was not kept, or this call would still return it.
  Screen::SetSafeArea(engine::Rect{90, 0, 2340 - 90 - 40, 1080});
  EXPECT_EQ(SafeAreaExt::GetScreenSafeArea(), (engine::Rect{90, 40, 2340, 1080}));
  EXPECT_EQ(console.Count(engine::LogType::Error), 0);
}

class Adapter : public ScreenTest {
 protected:
  // A panel under a 1500 x 750 canvas, with the adapter on it.
  UIAdapter* MakePanel(engine::SceneObject** panelOut = nullptr) {
    // Nothing ticks in here, so a caller can still set BGRect or add a background before the
    // adapter starts in the next frame.
    engine::SceneObject* canvas = Make("Canvas");
    canvas->AddComponent<engine::RectTransform>()->sizeDelta = {1500, 750};
    engine::SceneObject* panel = Make("Panel", canvas);
    auto* rect = panel->AddComponent<engine::RectTransform>();
    // A size the adapter has to overwrite: the tests later find the panel stretched over its
    // parent, not 300 x 200.
    rect->sizeDelta = {300, 200};
    if (panelOut) *panelOut = panel;
    return panel->AddComponent<UIAdapter>();
  }
  std::shared_ptr<engine::Sprite> MakeSprite(int w, int h) {
    // Sprite::Create takes a raw pointer, so the fixture owns the texture. Another call replaces
    // it and destroys the one behind the earlier sprite.
    texture_ = std::make_unique<engine::Texture2D>(w, h);
    return std::shared_ptr<engine::Sprite>(engine::Sprite::Create(texture_.get(), {0, 0, float(w), float(h)}));
  }
  std::unique_ptr<engine::Texture2D> texture_;
};

TEST_F(Adapter, PullsThePanelInFromTheCutoutOnItsSides) {
  FakeDevice device{.left = 90, .right = 45};
  device.Install(29, "Pixel");
  Screen::SetResolution(3000, 1500);  // 2 pixels per reference unit
  engine::SceneObject* panel = nullptr;
  MakePanel(&panel);
  engine::Engine::Tick(0.02f);
  auto* rect = panel->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->anchorMin, glm::vec2(0));
  EXPECT_EQ(rect->anchorMax, glm::vec2(1));
  EXPECT_EQ(rect->pivot, glm::vec2(0.5f));
  // The insets are converted from pixels to canvas units: 90 / 2 = 45 on the left and 45 / 2 =
  // 22.5 on the right. The right offset is negative because offsetMax is measured inwards from the
  // parent's upper right corner. Of the 1500 units of width, 1432.5 remain, and the height is
  // untouched.
  EXPECT_EQ(rect->offsetMin(), glm::vec2(45, 0));
  EXPECT_EQ(rect->offsetMax(), glm::vec2(-22.5f, 0));
  EXPECT_NEAR(rect->rect().width, 1500 - 67.5f, 1e-3f);
  EXPECT_NEAR(rect->rect().height, 750, 1e-3f);
}

TEST_F(Adapter, WithoutCutoutThePanelFillsItsParent) {
  FakeDevice device{.left = 90, .right = 45};
  // API level 27 turns the cutout off although the device has insets, so the panel is stretched
  // with zero offsets.
  device.Install(27, "Pixel");
  engine::SceneObject* panel = nullptr;
  MakePanel(&panel);
  engine::Engine::Tick(0.02f);
  auto* rect = panel->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->offsetMin(), glm::vec2(0));
  EXPECT_EQ(rect->offsetMax(), glm::vec2(0));
}

TEST_F(Adapter, SizesTheBackgroundToCoverAnyScreenShape) {
  const struct {
    int width, height;
    glm::vec2 size;
  } cases[] = {
      // 1625 x 750 units of canvas: max(1625 / 1600, 750 / 800) x 1.2 = 1.21875.
      {2340, 1080, {1950, 975}},
      // 1500 x 1125 units: max(1500 / 1600, 1125 / 800) x 1.2 = 1.6875.
      {1440, 1080, {2700, 1350}},
  };
  // The canvas units in the table come from the smaller of the two scales against 1500 x 750. For
  // 2340 x 1080 that is min(1.56, 1.44) = 1.44, giving 1625 x 750; for 1440 x 1080 it is min(0.96,
  // 1.44) = 0.96, giving 1500 x 1125. The sprite's 1600 x 800 times the resulting factor is the
  // expected size, for example 1600 x 1.21875 = 1950.
  for (const auto& c : cases) {
    Screen::SetResolution(c.width, c.height);
    UIAdapter* adapter = MakePanel();
    engine::SceneObject* bg = Make("BG", adapter->sceneObject());
    auto* bgRect = bg->AddComponent<engine::RectTransform>();
    // Starts out stretched over the panel. The adapter must move both anchors to the centre, since
    // with stretched anchors the rectangle's size would also depend on the parent's.
    bgRect->anchorMin = {0, 0};
    bgRect->anchorMax = {1, 1};
    bg->AddComponent<engine::Image>()->sprite = MakeSprite(1600, 800);
    // Has to be set before the Tick below, which starts the adapter and sizes the background.
    adapter->BGRect = bgRect;
    engine::Engine::Tick(0.02f);
    EXPECT_EQ(bgRect->anchorMin, glm::vec2(0.5f));
    EXPECT_EQ(bgRect->anchorMax, glm::vec2(0.5f));
    EXPECT_NEAR(bgRect->rect().width, c.size.x, 1e-2f) << c.width;
    EXPECT_NEAR(bgRect->rect().height, c.size.y, 1e-2f) << c.width;
    EXPECT_EQ(bgRect->anchoredPosition, glm::vec2(0)) << c.width;
  }
}

TEST_F(Adapter, ABackgroundWithoutSpriteIsLoggedAndLeftAlone) {
  UIAdapter* adapter = MakePanel();
  engine::SceneObject* bg = Make("BG", adapter->sceneObject());
  auto* bgRect = bg->AddComponent<engine::RectTransform>();
  bg->AddComponent<engine::Image>();
  adapter->BGRect = bgRect;
  testing_support::ConsoleCapture console;
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(console.Count(engine::LogType::Error, "'BG' has no image with a sprite"), 1);
  // The test never sets a size, so 100 x 100 is what a new RectTransform holds. Finding it
  // afterwards shows that the adapter did not touch it.
  EXPECT_EQ(bgRect->sizeDelta, glm::vec2(100));
}

TEST_F(Adapter, FollowsOrientationAndResolutionChangesAfterStart) {
  Screen::SetResolution(1280, 720);
  UIAdapter* adapter = MakePanel();
  // The first frame starts the adapter, and the second runs it with nothing changed. The flag
  // stays false although 1280 x 720 is wider than high, so it tells nothing about the screen until
  // a change has been seen.
  engine::Engine::Tick(0.02f);
  engine::Engine::Tick(0.02f);
  EXPECT_FALSE(adapter->isLandscape) << "unchanged since start";

  Screen::set_orientation(engine::ScreenOrientation::LandscapeRight);
  engine::Engine::Tick(0.02f);
  EXPECT_TRUE(adapter->isLandscape);
  Screen::set_orientation(engine::ScreenOrientation::PortraitUpsideDown);
  engine::Engine::Tick(0.02f);
  EXPECT_FALSE(adapter->isLandscape);

  // A resolution change decides by the sides alone.
  Screen::SetResolution(1000, 600);
  // Runs only the adapter instead of a whole frame. The orientation last set is still
  // PortraitUpsideDown, yet 1000 x 600 yields landscape, so here the sides win over the
  // orientation.
  adapter->Update();
  EXPECT_TRUE(adapter->isLandscape);
  Screen::SetResolution(600, 1000);
  adapter->Update();
  EXPECT_FALSE(adapter->isLandscape);
}

class CoordinateConvertor : public ScreenTest {
 protected:
  // A canvas with a scaler and a convertor, started.
  UICoordinateConvertor* MakeCanvas(engine::CanvasScaler::ScreenMatchMode mode, float match,
                                    engine::CanvasScaler** scalerOut = nullptr) {
    engine::SceneObject* canvas = Make("Canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1500, 750};
    scaler->screenMatchMode = mode;
    scaler->matchWidthOrHeight = match;
    if (scalerOut) *scalerOut = scaler;
    auto* convertor = canvas->AddComponent<UICoordinateConvertor>();
    // The scaler's reference, mode and match are in place before this frame, in which the
    // convertor works out its factor. Callers must also set the resolution before calling
    // MakeCanvas, or the factor is based on the old one.
    engine::Engine::Tick(0.02f);
    return convertor;
  }
};

TEST_F(CoordinateConvertor, TheFirstToWakeKeepsTheInstanceUntilItIsDestroyed) {
  engine::SceneObject* first = Make("Canvas");
  auto* a = first->AddComponent<UICoordinateConvertor>();
  // The instance is claimed as soon as the component is added, with no frame in between. A later
  // convertor still gets its own canvasTrans without becoming the instance.
  EXPECT_EQ(UICoordinateConvertor::instance(), a);
  EXPECT_EQ(a->canvasTrans(), first->transform());

  engine::SceneObject* second = Make("Canvas2");
  auto* b = second->AddComponent<UICoordinateConvertor>();
  EXPECT_EQ(UICoordinateConvertor::instance(), a);
  EXPECT_EQ(b->canvasTrans(), second->transform());

  // The second one's end leaves the instance alone; the first one's clears it.
  engine::Object::DestroyImmediate(second);
  EXPECT_EQ(UICoordinateConvertor::instance(), a);
  engine::Object::DestroyImmediate(first);
  EXPECT_EQ(UICoordinateConvertor::instance(), nullptr);

  // A later one claims it again.
  auto* c = Make("Canvas3")->AddComponent<UICoordinateConvertor>();
  EXPECT_EQ(UICoordinateConvertor::instance(), c);
}

TEST_F(CoordinateConvertor, IsFoundByItsRegisteredName) {
  engine::SceneObject* canvas = Make("EmptyCanvas");
  // Adding by name works because the fixture has called RegisterUiTypes. The result is a base
  // Component pointer, and it is the same object that instance() reports.
  engine::Component* added = canvas->AddComponent(UICoordinateConvertor::kTypeName);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(UICoordinateConvertor::instance(), added);
  EXPECT_EQ(canvas->GetComponent(UICoordinateConvertor::kTypeName), added);
}

TEST_F(CoordinateConvertor, TheScaleFactorFollowsTheScalersMatchMode) {
  using Mode = engine::CanvasScaler::ScreenMatchMode;
  // With a as width and b as height over the reference, the blend is a^(1 - match) x b^match: a =
  // 2, b = 1 and match 0.5 give 1.41421356, not the average 1.5. Expand takes the smaller ratio
  // and Shrink the larger. Only MatchWidthOrHeight rewrites the match afterwards, to 1 or 0 by the
  // screen's shape; the other modes leave 0.3 as it was. At 1500 x 1500 the old match of 1 gives b
  // = 2, and only then does the match drop to 0.
  const struct {
    int width, height;
    Mode mode;
    float match;
    float factor;
    float matchAfter;
  } cases[] = {
      // a = 2, b = 1: the blend uses the match held before it is set.
      {3000, 750, Mode::MatchWidthOrHeight, 0.0f, 2.0f, 1.0f},
      {3000, 750, Mode::MatchWidthOrHeight, 1.0f, 1.0f, 1.0f},
      {3000, 750, Mode::MatchWidthOrHeight, 0.5f, 1.41421356f, 1.0f},
      // A narrower screen than the reference matches the width.
      {1500, 1500, Mode::MatchWidthOrHeight, 1.0f, 2.0f, 0.0f},
      {3000, 750, Mode::Expand, 0.3f, 1.0f, 0.3f},
      {3000, 750, Mode::Shrink, 0.3f, 2.0f, 0.3f},
      // Zero sizes give no usable factor.
      {0, 0, Mode::Expand, 0.3f, 1.0f, 0.3f},
  };
  for (const auto& c : cases) {
    engine::Engine::Reset();
    Screen::SetResolution(c.width, c.height);
    engine::CanvasScaler* scaler = nullptr;
    testing_support::ConsoleCapture console;
    UICoordinateConvertor* convertor = MakeCanvas(c.mode, c.match, &scaler);
    EXPECT_NEAR(convertor->scaleFactor, c.factor, 1e-5f) << c.width << " mode " << int(c.mode);
    EXPECT_EQ(scaler->matchWidthOrHeight, c.matchAfter) << c.width << " mode " << int(c.mode);
  }
}

// The limit belongs to the height: 2000 / 1000 equals the reference's 2.0 and gives 1, while 1999
// / 1000 = 1.999 gives 0. The function is static and works on the scaler it is given, so no
// convertor or frame is needed.
TEST_F(CoordinateConvertor, MatchesTheHeightFromTheReferenceAspectOn) {
  engine::SceneObject* canvas = Make("Canvas");
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1500, 750};
  Screen::SetResolution(2000, 1000);
  UICoordinateConvertor::SetCanvasScalerMatch(*scaler);
  EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f) << "2:1 on a 2:1 reference";
  Screen::SetResolution(1999, 1000);
  UICoordinateConvertor::SetCanvasScalerMatch(*scaler);
  EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
}

TEST_F(CoordinateConvertor, ConvertsScreenPixelsOntoTheCanvas) {
  Screen::SetResolution(3000, 1500);
  UICoordinateConvertor* convertor = MakeCanvas(engine::CanvasScaler::ScreenMatchMode::Expand, 0.0f);
  engine::Transform* canvas = convertor->transform();
  // The canvas is moved and scaled after its start, and the conversions below follow, so they use
  // the transform as it stands at the call.
  canvas->set_position({10, 20, 5});
  canvas->set_localScale({0.01f, 0.01f, 0.01f});
  ASSERT_EQ(UICoordinateConvertor::getScaleFactor(), 2.0f);

  const glm::vec3 centre = *UICoordinateConvertor::toUIWorld({1500, 750});
  EXPECT_NEAR(glm::distance(centre, glm::vec3(10, 20, 5)), 0.0f, 1e-5f) << "the centre is the canvas origin";
  // Offsets from the screen's centre are divided by the scale factor, then taken through the
  // canvas transform. For the corner that is (3000 - 1500) / 2 = 750 units, times 0.01 = 7.5, and
  // (1500 - 750) / 2 = 375 units, times 0.01 = 3.75.
  const glm::vec3 corner = *UICoordinateConvertor::toUIWorld({3000, 1500});
  EXPECT_NEAR(glm::distance(corner, glm::vec3(10 + 7.5f, 20 + 3.75f, 5)), 0.0f, 1e-4f);
  // A delta takes the same scaling, 200 / 2 x 0.01 = 1, but neither the centre nor the canvas
  // position enters into it.
  const glm::vec3 delta = *UICoordinateConvertor::toUIWorldDelta({200, -100});
  EXPECT_NEAR(glm::distance(delta, glm::vec3(1, -0.5f, 0)), 0.0f, 1e-5f) << "no translation";
}

TEST_F(CoordinateConvertor, WithoutAConvertorTheScriptsCallFails) {
  // C++ callers get an empty optional and must check it before use. The script binding turns the
  // same case into a Lua error that carries a message.
  EXPECT_EQ(UICoordinateConvertor::toUIWorld({1, 2}), std::nullopt);
  BindUiClasses();
  engine::lua::LuaEnv env;
  std::string error;
  testing_support::ConsoleCapture console;
  EXPECT_FALSE(env.DoString("return Foundation.UI.UICoordinateConvertor.toUIWorld(1, 2)", "chunk", {}, &error));
  EXPECT_NE(error.find("no convertor is in the scene"), std::string::npos) << error;

  Screen::SetResolution(1500, 750);
  // The Lua environment from the failed call is used again, so the binding looks for the convertor
  // at each call rather than once.
  MakeCanvas(engine::CanvasScaler::ScreenMatchMode::Expand, 0.0f);
  const auto result = env.DoString(R"(
    local C = Foundation.UI.UICoordinateConvertor
    local x, y, z = C.toUIWorld(750, 375)
    return C.getScaleFactor(), x, y, z
  )");
  ASSERT_TRUE(result);
  // 1500 x 750 equals the reference, so the factor is 1, and pixel (750, 375) is the screen's
  // centre, which gives x = 0.
  EXPECT_EQ((*result)[0].AsNumber(), 1.0);
  EXPECT_EQ((*result)[1].AsNumber(), 0.0);
}

using SafeAreaDrawer = ScreenTest;

TEST_F(SafeAreaDrawer, OutlinesTheSafeAreaInTheUnitSquare) {
  Screen::SetResolution(2000, 1000);
  Screen::SetSafeArea({100, 50, 1800, 900});
  auto* drawer = Make("Drawer")->AddComponent<ScreenSafeAreaDrawer>();
  engine::Engine::Tick(0.02f);
  // Pixels are divided by the screen size: 100 / 2000 = 0.05 and (100 + 1800) / 2000 = 0.95, and
  // in the same way 50 / 1000 and 950 / 1000 for y. The order is top left, top right, bottom left,
  // bottom right, with y pointing up; the edge list further down indexes into it.
  const std::array<glm::vec3, 4> corners = {glm::vec3(0.05f, 0.95f, 0), glm::vec3(0.95f, 0.95f, 0),
                                            glm::vec3(0.05f, 0.05f, 0), glm::vec3(0.95f, 0.05f, 0)};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(glm::distance(drawer->points[i], corners[i]), 0.0f, 1e-6f) << i;

  // The engine frame's GUI pass draws it, every frame anew.
  testing_support::ConsoleCapture console;
  // The capture begins after the first frame, so the count of 1 covers this frame alone. Without a
  // material the pass warns and draws no lines.
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(console.Count(engine::LogType::Warning, "Please Assign a material on the inspector"), 1);
  EXPECT_TRUE(engine::ImmediateLines::Drawn().empty());

  auto material = std::make_shared<engine::Texture2D>(1, 1);
  drawer->mat = material;
  engine::Engine::Tick(0.02f);
  // Two frames are drawn, yet four lines are expected and not eight: what a frame draws replaces
  // the lines of the one before.
  engine::Engine::Tick(0.02f);
  const auto& lines = engine::ImmediateLines::Drawn();
  ASSERT_EQ(lines.size(), 4u);
  const std::pair<int, int> edges[] = {{0, 2}, {1, 3}, {0, 1}, {2, 3}};  // left, right, top, bottom
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].from, drawer->points[edges[i].first]) << i;
    EXPECT_EQ(lines[i].to, drawer->points[edges[i].second]) << i;
    EXPECT_TRUE(lines[i].ortho) << i;
    EXPECT_EQ(lines[i].material, material.get()) << i;
  }
  // The drawer must pop each matrix it pushes, or the depth would grow from frame to frame.
  EXPECT_EQ(engine::ImmediateLines::MatrixDepth(), 0);
  // The drawn lines are static state that ScreenTest does not reset, so the test removes them
  // itself.
  engine::ImmediateLines::Clear();
}

TEST_F(SafeAreaDrawer, TheWholeScreenIsSafeUntilTheDeviceSaysOtherwise) {
  Screen::SetResolution(640, 480);
  EXPECT_EQ(Screen::safeArea(), (engine::Rect{0, 0, 640, 480}));
  Screen::SetSafeArea({10, 0, 620, 480});
  EXPECT_EQ(Screen::safeArea(), (engine::Rect{10, 0, 620, 480}));
  // A new resolution discards the safe area set before and makes the whole screen safe again.
  // Tests that need both therefore call SetResolution first and SetSafeArea second.
  Screen::SetResolution(480, 640);
  EXPECT_EQ(Screen::safeArea(), (engine::Rect{0, 0, 480, 640}));
}

}  // namespace
