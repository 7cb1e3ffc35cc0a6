/*
 * Exercises the static UI helper, which takes a loosely typed target such as a scene object, a
 * transform or a component, finds the object it belongs to and reads or changes it there. The
 * tests cover lookups, activity, text, button listeners, poses, anchors and screen points, and
 * what comes back when the target is missing. One test repeats the main calls from Lua, where
 * vectors arrive as separate numbers. The invalid id and the screen resolution are static, so the
 * tests that change them depend on a reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/assets/texture2d.h"
#include "platform/lua/lua_env.h"
#include "platform/object/behaviour.h"
#include "support/engine_fixture.h"
#include "platform/ui/screen.h"
#include "ui/facade/anchor_type.h"
#include "ui/helper/ui_helper.h"
#include "ui/ui_bindings.h"

namespace {

using Orrin::UI::AnchorType;
using Orrin::UI::UIHelper;

class UiHelper : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
  }
  void TearDown() override {
    // One test changes this static value; restoring it keeps later tests from seeing -7.
    UIHelper::INVALIDID = -1;
    EngineTest::TearDown();
  }
};

TEST_F(UiHelper, GetTransformResolvesEveryKindOfTarget) {
  engine::SceneObject* object = Make("Target");
  auto* behaviour = object->AddComponent<engine::Behaviour>();
  auto* button = object->AddComponent<engine::Button>();
  auto* text = object->AddComponent<engine::Text>();
  // An asset is an engine object without a place in the scene, so it has no transform to give.
  engine::Texture2D texture(2, 2);
  const struct {
    const char* what;
    engine::Object* target;
    engine::Transform* expected;
  } cases[] = {
      {"null", nullptr, nullptr},
      {"a transform", object->transform(), object->transform()},
      {"a scene object", object, object->transform()},
      {"a component", behaviour, object->transform()},
      {"a button", button, object->transform()},
      {"a text", text, object->transform()},
      {"an asset", &texture, nullptr},
  };
  // The description is printed on failure to show which kind of target went wrong.
  for (const auto& c : cases) EXPECT_EQ(UIHelper::GetTransform(c.target), c.expected) << c.what;
}

TEST_F(UiHelper, RectAndComponentLookupsStayOnTheTargetsObject) {
  engine::SceneObject* plain = Make("Plain");
  engine::SceneObject* ui = Make("Ui");
  auto* rect = ui->AddComponent<engine::RectTransform>();
  engine::SceneObject* child = Make("Child", ui);
  child->AddComponent<engine::Text>();

  // A plain object has a transform, but not a rectangular one, so the answer is null.
  EXPECT_EQ(UIHelper::GetRectTransform(plain), nullptr);
  EXPECT_EQ(UIHelper::GetRectTransform(rect), rect);
  EXPECT_EQ(UIHelper::GetRectTransform(ui->transform()), rect);
  EXPECT_EQ(UIHelper::GetRectTransform(ui), rect);
  EXPECT_EQ(UIHelper::GetTextComponent(ui), nullptr) << "a child's text is not the target's";
  EXPECT_EQ(UIHelper::GetComponent(ui, "UI.Text"), nullptr);
  // Lookup by type name accepts base types: the child has a Text, which is found as a Graphic.
  EXPECT_NE(UIHelper::GetComponent(child, "UI.Graphic"), nullptr) << "a derived type counts";
}

// GetActive and GetActiveSelf answer for the Text component's object, so an active object without
// a Text still reads as false. With a Text, GetActive also depends on the parents, while
// GetActiveSelf reads the object's own flag.
TEST_F(UiHelper, ActivityIsReadThroughTheTextComponent) {
  engine::SceneObject* parent = Make("Parent");
  engine::SceneObject* withText = Make("WithText", parent);
  withText->AddComponent<engine::Text>();
  engine::SceneObject* noText = Make("NoText");

  EXPECT_FALSE(UIHelper::GetActive(noText));
  EXPECT_FALSE(UIHelper::GetActiveSelf(noText));
  EXPECT_TRUE(UIHelper::GetActive(withText));
  parent->SetActive(false);
  EXPECT_FALSE(UIHelper::GetActive(withText));
  EXPECT_TRUE(UIHelper::GetActiveSelf(withText));
  // SetActive needs no Text component and accepts a transform as well.
  UIHelper::SetActive(withText->transform(), false);
  EXPECT_FALSE(UIHelper::GetActiveSelf(withText));
}

TEST_F(UiHelper, TextIsSetAndReadOnTheTargetsTextComponent) {
  engine::SceneObject* label = Make("Label");
  auto* text = label->AddComponent<engine::Text>();
  // Non-ASCII text must come back unchanged.
  UIHelper::SetText(label->transform(), "金币");
  EXPECT_EQ(text->text(), "金币");
  EXPECT_EQ(UIHelper::GetText(text), "金币");
  // No value means that there is no Text component, which differs from an empty text.
  EXPECT_EQ(UIHelper::GetText(Make("Bare")), std::nullopt);
}

// Adding a listener first clears those added at run time, so a button has one such listener at
// most when it is set through the helper. The persistent one stays and runs first: "first" is
// gone, while "template" and "second" remain.
TEST_F(UiHelper, AButtonListenerReplacesTheRunTimeOnesAndKeepsTheTemplates) {
  engine::SceneObject* object = Make("Button");
  auto* button = object->AddComponent<engine::Button>();
  std::vector<std::string> calls;
  button->onClick.AddPersistentListener([&] { calls.push_back("template"); });
  UIHelper::AddButtonListener(object, [&] { calls.push_back("first"); });
  UIHelper::AddButtonListener(object->transform(), [&] { calls.push_back("second"); });
  button->Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"template", "second"}));
}

TEST_F(UiHelper, RemovingListenersReachesInactiveDescendantsOnlyWhenAsked) {
  engine::SceneObject* root = Make("Root");
  auto* own = root->AddComponent<engine::Button>();
  engine::SceneObject* hidden = Make("Hidden", root);
  auto* nested = hidden->AddComponent<engine::Button>();
  hidden->SetActive(false);
  // Each button starts with one run-time and one persistent listener, so the counts below show
  // which kind was removed.
  for (engine::Button* b : {own, nested}) {
    b->onClick.AddListener([] {});
    b->onClick.AddPersistentListener([] {});
  }

  // With false the search skips the inactive child, and its run-time listener stays.
  UIHelper::RemoveButtonListener(root, false);
  EXPECT_EQ(own->onClick.runtimeListenerCount(), 0u);
  EXPECT_EQ(nested->onClick.runtimeListenerCount(), 1u);

  // ClearAll does reach the inactive child, but it leaves persistent listeners alone.
  UIHelper::ClearAll(root);
  EXPECT_EQ(nested->onClick.runtimeListenerCount(), 0u);
  EXPECT_EQ(own->onClick.persistentListenerCount(), 1u);
  EXPECT_EQ(nested->onClick.persistentListenerCount(), 1u);
}

// Covers both a null target and one taken from a handle whose object has been destroyed. Readers
// answer with null, no value, false or zeros, and setters do nothing, so callers need no check of
// their own. A missing target's scale reads as 0, not 1.
TEST_F(UiHelper, MissingTargetsGetNeutralAnswers) {
  engine::SceneObject* gone = Make("Gone");
  engine::Handle<engine::SceneObject> handle(gone);
  engine::Object::DestroyImmediate(gone);
  for (engine::Object* target : {static_cast<engine::Object*>(nullptr), static_cast<engine::Object*>(handle.Get())}) {
    EXPECT_EQ(UIHelper::GetTransform(target), nullptr);
    EXPECT_EQ(UIHelper::GetRectTransform(target), nullptr);
    EXPECT_EQ(UIHelper::GetText(target), std::nullopt);
    EXPECT_FALSE(UIHelper::GetActive(target));
    EXPECT_EQ(UIHelper::GetPositionXYZ(target), glm::vec3(0.0f));
    EXPECT_EQ(UIHelper::GetLocalScale(target), glm::vec3(0.0f));
    UIHelper::SetText(target, "x");
    UIHelper::SetSizeDelta(target, 1, 2);
    UIHelper::SetLocalPositionXYZ(target, 1, 2, 3);
    UIHelper::AddButtonListener(target, [] {});
    UIHelper::ClearAll(target);
  }
  EXPECT_EQ(UIHelper::GetInstanceID(nullptr), -1);
  // The value is read at each call, so a change takes effect at once.
  UIHelper::INVALIDID = -7;
  EXPECT_EQ(UIHelper::GetInstanceID(nullptr), -7);
  engine::SceneObject* alive = Make("Alive");
  EXPECT_EQ(UIHelper::GetInstanceID(alive), alive->GetInstanceID());
}

// The parent stands at x = 10 with no turn or scale. Local (1, 2, 3) is therefore world (11, 2,
// 3), and moving the child to the world origin makes its local x -10.
TEST_F(UiHelper, PosesAreSetAndReadAsSeparateNumbers) {
  engine::SceneObject* parent = Make("Parent");
  parent->transform()->set_localPosition({10, 0, 0});
  engine::SceneObject* child = Make("Child", parent);
  UIHelper::SetLocalPositionXYZ(child, 1, 2, 3);
  EXPECT_EQ(UIHelper::GetPositionXYZ(child), glm::vec3(11, 2, 3));
  UIHelper::SetPositionXYZ(child, 0, 0, 0);
  EXPECT_EQ(UIHelper::GetLocalPositionXYZ(child), glm::vec3(-10, 0, 0));
  // One number scales all three axes.
  UIHelper::SetLocalScale(child, 2);
  EXPECT_EQ(UIHelper::GetLocalScale(child), glm::vec3(2));
  UIHelper::SetLocalRotationXYZ(child, 0, 90, 0);
  const glm::vec3 euler = UIHelper::GetLocalEulerAnglesXYZ(child);
  EXPECT_NEAR(euler.y, 90.0f, 1e-3f);

  // The quaternion goes to the transform as given: (0, 0, 0, 2) is no turn.
  UIHelper::SetLocalRotationXYZW(child, 0, 0, 0, 2);
  EXPECT_NEAR(glm::length(UIHelper::GetEulerAnglesXYZ(child)), 0.0f, 1e-4f);

  engine::SceneObject* other = Make("Other");
  other->transform()->set_localPosition({0, 5, 0});
  // With true the world position is kept: the child stays at the origin, although its new parent
  // is at y = 5.
  UIHelper::SetParent(child, other, true);
  EXPECT_EQ(child->transform()->parent(), other->transform());
  EXPECT_EQ(UIHelper::GetPositionXYZ(child), glm::vec3(0, 0, 0));
  // Null does not detach the child; it keeps the parent it had.
  UIHelper::SetParent(child, nullptr, true);
  EXPECT_EQ(child->transform()->parent(), other->transform()) << "a missing parent changes nothing";
}

// After a preset is applied both offsets are zero, so the rectangle equals the area between the
// anchors. Its size is the anchor span times the parent's 400 x 200: a full horizontal span gives
// width 400, and anchors that meet in a point give 0.
TEST_F(UiHelper, AnchorPresetsFillTheirAnchorRectangle) {
  engine::SceneObject* parent = Make("Parent");
  auto* outer = parent->AddComponent<engine::RectTransform>();
  outer->sizeDelta = {400, 200};
  const struct {
    AnchorType type;
    glm::vec2 min, max;
    glm::vec2 size;
  } cases[] = {
      {AnchorType::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}},
      {AnchorType::TopLeft, {0, 1}, {0, 1}, {0, 0}},
      {AnchorType::BottonCenter, {0.5f, 0}, {0.5f, 0}, {0, 0}},
      {AnchorType::VertStretchRight, {1, 0}, {1, 1}, {0, 200}},
      {AnchorType::HorStretchMiddle, {0, 0.5f}, {1, 0.5f}, {400, 0}},
      {AnchorType::StretchAll, {0, 0}, {1, 1}, {400, 200}},
      // No anchors of its own: those set before stay.
      {AnchorType::BottomStretch, {0.2f, 0.3f}, {0.6f, 0.7f}, {160, 80}},
      {static_cast<AnchorType>(17), {0.2f, 0.3f}, {0.6f, 0.7f}, {160, 80}},
  };
  for (const auto& c : cases) {
    engine::SceneObject* child = Make("Child", parent);
    auto* rect = child->AddComponent<engine::RectTransform>();
    // These anchors, size and position match none of the presets, so anything a preset leaves
    // untouched shows up. Where the anchors stay, the spans of 0.4 give 0.4 x 400 = 160 and 0.4 x
    // 200 = 80, because size and position are still cleared.
    rect->anchorMin = {0.2f, 0.3f};
    rect->anchorMax = {0.6f, 0.7f};
    rect->sizeDelta = {100, 50};
    rect->anchoredPosition = {7, 9};
    Orrin::UI::SetAnchor(*rect, c.type);
    const int value = static_cast<int>(c.type);
    EXPECT_EQ(rect->anchorMin, c.min) << value;
    EXPECT_EQ(rect->anchorMax, c.max) << value;
    EXPECT_EQ(rect->offsetMin(), glm::vec2(0)) << value;
    EXPECT_EQ(rect->offsetMax(), glm::vec2(0)) << value;
    // Sizes are compared with a tolerance since spans such as 0.6 - 0.2 are not exact in floating
    // point.
    EXPECT_NEAR(rect->rect().width, c.size.x, 1e-3f) << value;
    EXPECT_NEAR(rect->rect().height, c.size.y, 1e-3f) << value;
  }
}

TEST_F(UiHelper, FromTheScripts) {
  BindUiClasses();
  engine::SceneObject* object = Make("Panel");
  object->AddComponent<engine::RectTransform>();
  auto* text = object->AddComponent<engine::Text>();
  auto* button = object->AddComponent<engine::Button>();
  engine::lua::LuaEnv env;
  env.SetGlobal("panel", object);
  // "label" and "panel" name the same object, one by its Text and one by itself, so what is set
  // through one can be read through the other.
  env.SetGlobal("label", static_cast<engine::Object*>(text));
  // The position comes back as three numbers, and a nil target gives three zeros, summed here into
  // one result. SetAnchor takes either the enum value or its name; the second call wins, which
  // leaves the anchors at 0.5.
  const auto result = env.DoString(R"(
    local H = Orrin.UI.UIHelper
    clicks = 0
    H.AddButtonListener(label, function() clicks = clicks + 1 end)
    H.SetText(panel, "hello")
    H.SetLocalPositionXYZ(label, 1, 2, 3)
    local x, y, z = H.GetLocalPositionXYZ(panel)
    local mx, my, mz = H.GetPositionXYZ(nil)
    local rect = H.GetRectTransform(panel)
    rect:SetAnchor(Orrin.UI.AnchorType.StretchAll)
    rect:SetAnchor("MiddleCenter")
    return H.GetText(label), x, y, z, mx + my + mz, H.GetInstanceID(nil), H.INVALIDID
  )");
  ASSERT_TRUE(result);
  ASSERT_EQ(result->size(), 7u);
  EXPECT_EQ((*result)[0].AsString(), "hello");
  EXPECT_EQ((*result)[1].AsNumber(), 1.0);
  EXPECT_EQ((*result)[3].AsNumber(), 3.0);
  EXPECT_EQ((*result)[4].AsNumber(), 0.0);
  EXPECT_EQ((*result)[5].AsInteger(), -1);
  EXPECT_EQ(object->GetComponent<engine::RectTransform>()->anchorMax, glm::vec2(0.5f));
  // The Lua listener runs while its environment is still open, and the global counter shows that
  // it was called once.
  button->Press();
  EXPECT_EQ(env.GetGlobal<int>("clicks"), 1);

  std::string error;
  // Calling SetAnchor on the result of a nil target is a script error; it is reported through the
  // error string and a false result.
  EXPECT_FALSE(env.DoString("Orrin.UI.UIHelper.GetRectTransform(nil):SetAnchor(0)", "chunk", {}, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(UiHelper, ScreenPointsComeFromTheCameraAndCountTheScreenEdgesAsInside) {
  engine::Screen::SetResolution(800, 600);
  engine::SceneObject* eye = Make("Eye");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // The size is half the height, so one unit covers 100 pixels and the view reaches 4 units to
  // each side and 3 up and down.
  camera->orthographicSize = 3;  // 6 units tall, 8 wide on an 800 x 600 screen
  engine::SceneObject* centre = Make("Centre");
  centre->transform()->set_position({0, 0, 10});
  engine::SceneObject* corner = Make("Corner");
  // Lands exactly on pixel (800, 600), the far edge, which still counts as inside.
  corner->transform()->set_position({4, 3, 10});
  engine::SceneObject* outside = Make("Outside");
  // 4.1 units put the point at 400 + 410 = 810 pixels, beyond the width of 800.
  outside->transform()->set_position({4.1f, 0, 10});

  const glm::vec3 p = UIHelper::WorldToScreenPoint(camera, centre);
  EXPECT_NEAR(p.x, 400, 1e-3f);
  EXPECT_NEAR(p.y, 300, 1e-3f);
  // The third number is the distance in front of the camera, in world units and not in pixels.
  EXPECT_NEAR(p.z, 10, 1e-3f);
  EXPECT_TRUE(UIHelper::IsInCameraScreen(camera, centre));
  EXPECT_TRUE(UIHelper::IsInCameraScreen(camera, corner)) << "the far corner is on the screen";
  EXPECT_FALSE(UIHelper::IsInCameraScreen(camera, outside));

  // Missing parts answer (0, 0, 0), the screen's own corner.
  EXPECT_EQ(UIHelper::WorldToScreenPoint(nullptr, centre), glm::vec3(0));
  EXPECT_EQ(UIHelper::WorldToScreenPoint(camera, nullptr), glm::vec3(0));
  // A missing camera or target therefore reads as being on the screen, so a true answer alone does
  // not prove that both exist.
  EXPECT_TRUE(UIHelper::IsInCameraScreen(nullptr, centre));
  EXPECT_TRUE(UIHelper::IsInCameraScreen(camera, nullptr));
  // The resolution is static, so it is put back for the tests that follow.
  engine::Screen::Reset();
}

}  // namespace
