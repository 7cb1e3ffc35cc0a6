/*
 * Sends pointer events straight to scene objects and reads back what the click, guide and eraser
 * widgets did with them. Element places 50 x 50 images on the same screen point, so stacking order
 * decides who is hit and in which order. EraserTest extends the fixture with a camera and a cover
 * texture scaled so that a touch position doubles as a texel coordinate. Widgets that set
 * themselves up from their image get one engine tick between creation and the first check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_env.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "support/engine_fixture.h"
#include "ui/ui_bindings.h"
#include "ui/widgets/click_widgets.h"
#include "ui/widgets/eraser.h"
#include "ui/widgets/rect_guide.h"
#include "platform/render/material.h"

namespace {

class Widgets : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
  }
  // A 50 x 50 UI element centred on screen point (100, 100).
  engine::SceneObject* Element(const std::string& name) {
    engine::SceneObject* o = Make(name);
    o->transform()->set_position({100, 100, 0});
    o->AddComponent<engine::RectTransform>()->sizeDelta = {50, 50};
    o->AddComponent<engine::Image>();
    return o;
  }
};

TEST_F(Widgets, RaycastsFindTheTopmostFirstAndOnlyWhereTheRectanglesAre) {
  engine::SceneObject* below = Element("Below");
  engine::SceneObject* above = Element("Above");
  // The middle element overlaps the tested point like the other two, so only this flag keeps it
  // out of the hits.
  above->GetComponent<engine::Image>()->raycastTarget = false;
  engine::SceneObject* top = Element("Top");
  std::vector<engine::RaycastResult> hits;
  engine::PointerEventData event;
  event.position = {110, 120};
  engine::EventSystem::RaycastAll(event, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].sceneObject.Get(), top);
  EXPECT_EQ(hits[1].sceneObject.Get(), below);
  // The elements span 75 to 125 on both axes, so (110, 120) was inside and x = 130 misses them.
  // The vector still holds two hits from the first call, so the empty result also shows that
  // RaycastAll replaces its content instead of appending.
  event.position = {130, 100};
  engine::EventSystem::RaycastAll(event, hits);
  EXPECT_TRUE(hits.empty());
}

TEST_F(Widgets, APenetratingClickReachesTheButtonUnderneathAndNoFurther) {
  engine::SceneObject* bottom = Element("Bottom");
  int bottom_clicks = 0;
  bottom->AddComponent<engine::Button>()->onClick.AddListener([&] { ++bottom_clicks; });
  engine::SceneObject* button = Element("Button");
  int clicks = 0;
  button->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  // Later elements lie on top, so the hits run Widget, Button, Bottom. The widget is the first hit
  // and the button the second, which leaves Bottom outside the pair that takes part.
  engine::SceneObject* widget = Element("Widget");
  auto* penetration = widget->AddComponent<ClickEventPenetration>();
  std::vector<engine::SceneObject*> called;
  // The click function receives the widget itself, not the button that was clicked through it.
  penetration->InitClickFunc([&](engine::SceneObject* o) { called.push_back(o); });
  engine::PointerEventData event;
  event.position = {100, 100};
  engine::SendPointerEvent(*widget, event, engine::PointerEventKind::Click);
  EXPECT_EQ(called, (std::vector<engine::SceneObject*>{widget}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(bottom_clicks, 0) << "only the first two hits take part";
}

TEST_F(Widgets, EventKindsReachOnlyTheirHandlersAndTheRelayInvokesItsEvent) {
  engine::SceneObject* o = Element("Relay");
  auto* relay = o->AddComponent<TransmissionClick>();
  int relayed = 0;
  relay->m_OnClick.Add([&] { ++relayed; });
  engine::PointerEventData event;
  // The return value tells whether some component on the object handles that kind of event. Submit
  // and Down find no handler here, and relayed stays 0 until the Click.
  EXPECT_FALSE(engine::SendPointerEvent(*o, event, engine::PointerEventKind::Submit));
  EXPECT_FALSE(engine::SendPointerEvent(*o, event, engine::PointerEventKind::Down));
  EXPECT_TRUE(engine::SendPointerEvent(*o, event, engine::PointerEventKind::Click));
  EXPECT_EQ(relayed, 1);
}

TEST_F(Widgets, TheGuideSetsItsHoleAndHandsEventsOn) {
  engine::SceneObject* guide_object = Element("Guide");
  auto material = std::make_shared<engine::Material>(nullptr);
  guide_object->GetComponent<engine::Image>()->material = material;
  engine::SceneObject* centre = Make("Centre");
  auto* guide = guide_object->AddComponent<RectGuide>();
  guide->mCenterObj = centre;
  // The guide picks up the material of its Image during this tick, so the material has to be set
  // on the Image before it and read from the guide after it.
  engine::Engine::Tick(0.02f);
  ASSERT_EQ(guide->material, material);
  guide->SetHole({100, 50, 0}, 0.3f);
  EXPECT_EQ(material->GetVector(engine::Shader::PropertyToID("_Center")), glm::vec4(100, 50, 0, 0));
  // Properties are looked up by an id made from the string, so the spelling used here has to match
  // the one the guide writes, letter for letter.
  EXPECT_FLOAT_EQ(material->GetFloat(engine::Shader::PropertyToID("_Silder")), 0.3f);
  EXPECT_EQ(centre->transform()->localPosition(), glm::vec3(100, 50, 0));

  int downs = 0;
  guide->AddPointerDownAction([&](engine::PointerEventData&) { ++downs; });
  engine::PointerEventData event;
  event.position = {100, 100};
  engine::SendPointerEvent(*guide_object, event, engine::PointerEventKind::Down);
  engine::SendPointerEvent(*guide_object, event, engine::PointerEventKind::Up);
  EXPECT_EQ(downs, 1) << "an event without a handler is ignored";

  engine::SceneObject* under = Element("Under");
  int clicks = 0;
  under->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  // Under was created after the guide and lies above it, so it comes first. The guide's own object
  // is part of the results, so a caller that hands events on has to tell it apart from the objects
  // below or above.
  const auto hits = guide->GetRaycastResults(event);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].sceneObject.Get(), under);
  EXPECT_EQ(hits[1].sceneObject.Get(), guide_object);
  // The three calls together give one click: numbers that do not stand for a click leave the
  // button alone, and none of them raises an error.
  RectGuide::ExEvents(under, event, 4);
  RectGuide::ExEvents(under, event, 3);
  RectGuide::ExEvents(under, event, 9);
  EXPECT_EQ(clicks, 1);
}

class EraserTest : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    engine::Screen::SetResolution(200, 100);
    engine::SceneObject* eye = Make("Eye");
    eye->set_tag(engine::Camera::kMainCameraTag);
    auto* camera = eye->AddComponent<engine::Camera>();
    // The orthographic size is half the view height, so 2 x 50 units cover the 100 pixels of the
    // screen. With the camera over the origin, screen point (100, 50) falls on world (0, 0), the
    // middle of the cover.
    camera->orthographic = true;
    camera->orthographicSize = 50;  // one world unit a screen pixel
    eye->transform()->set_position({0, 0, -10});
    source_ = std::make_shared<engine::Texture2D>(200, 100);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) source_->SetPixel(x, y, {10, 20, 30, 255});
    cover_ = Make("Cover");
    auto* image = cover_->AddComponent<engine::RawImage>();
    // The image is given a plain pointer, so source_ has to hold the texture for as long as the
    // cover uses it.
    image->texture = source_.get();
    eraser_ = cover_->AddComponent<Eraser>();
    engine::Engine::Tick(0.02f);
  }
  // Uses screen coordinates and addresses the cover directly, without a raycast, so even a point
  // far outside the texture reaches the eraser.
  void Touch(float x, float y, engine::PointerEventKind kind) {
    engine::PointerEventData event;
    event.position = {x, y};
    engine::SendPointerEvent(*cover_, event, kind);
  }
  std::shared_ptr<engine::Texture2D> source_;
  engine::SceneObject* cover_ = nullptr;
  Eraser* eraser_ = nullptr;
};

TEST_F(EraserTest, ATouchAtTheCentreClearsTheBrushDiscAndShortDragsNothingNew) {
  ASSERT_TRUE(eraser_->texture());
  EXPECT_NE(eraser_->texture(), source_.get()) << "the eraser works on a copy";
  int started = 0;
  eraser_->eraseStartEvent = [&] { ++started; };
  const int uploads = eraser_->texture()->uploads();
  Touch(100, 50, engine::PointerEventKind::Down);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(eraser_->texture()->uploads(), uploads + 1);
  int disc = 0;
  // Counts the texels of a disc of radius 50 (50 x 50 = 2500) around (100, 50), clipped to the
  // texture. Columns 50 to 150 all fit into the width of 200. Rows run from 0 to 100, and row 100
  // is outside, which drops just the single texel at i = 0, j = 50.
  for (int j = -50; j <= 50; ++j)
    for (int i = -50; i <= 50; ++i)
      if (i * i + j * j <= 2500 && 50 + j >= 0 && 50 + j < 100) ++disc;
  EXPECT_EQ(eraser_->eraseLength(), static_cast<float>(disc));
  EXPECT_EQ(eraser_->texture()->GetPixel(100, 50).a, 0);
  EXPECT_EQ(eraser_->texture()->GetPixel(100, 50).r, 10) << "the colour stays";
  // Texel 151 is 51 away from the centre, one past the brush radius.
  EXPECT_EQ(eraser_->texture()->GetPixel(151, 50).a, 255);
  EXPECT_EQ(source_->GetPixel(100, 50).a, 255);
  Touch(105, 50, engine::PointerEventKind::Drag);
  EXPECT_EQ(eraser_->eraseLength(), static_cast<float>(disc)) << "less than the draw offset away";
  Touch(500, 50, engine::PointerEventKind::Up);
  EXPECT_EQ(eraser_->eraseLength(), static_cast<float>(disc)) << "off the texture";
}

TEST_F(EraserTest, TheCoverGoesOnceNinetyPercentIsCleared) {
  int finished = 0;
  eraser_->eraseFinishEvent = [&] { ++finished; };
  // Three touches in each column, at the middle and near both edges, overlap enough to clear the
  // full height as x moves on by 20. The loop leaves as soon as the eraser reports that it is
  // finished.
  for (float x = 0; x <= 200 && !eraser_->isFinish; x += 20) {
    Touch(x, 50, engine::PointerEventKind::Down);
    Touch(x, 5, engine::PointerEventKind::Up);
    Touch(x, 95, engine::PointerEventKind::Up);
  }
  EXPECT_TRUE(eraser_->isFinish);
  EXPECT_GE(eraser_->percent(), 0.9f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(cover_->GetComponent<engine::RawImage>()->enabled());
  // Touches after the finish must not raise the finish event a second time.
  Touch(10, 10, engine::PointerEventKind::Down);
  EXPECT_EQ(finished, 1);
}

TEST_F(EraserTest, ACoverWithMoreThanATenthTransparentNeverFinishes) {
  // Transparent texels cover 30 of 200 columns, which is 15 percent. They do not count as erased
  // but stay in the total, so clearing everything else gives 17000 / 20000 = 0.85, below the 0.9
  // needed. The eraser made in SetUp works on its own copy and does not see this change; the new
  // one below does.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 30; ++x) source_->SetPixel(x, y, {0, 0, 0, 0});
  engine::SceneObject* cover = Make("Cover2");
  cover->AddComponent<engine::RawImage>()->texture = source_.get();
  auto* eraser = cover->AddComponent<Eraser>();
  engine::Engine::Tick(0.02f);
  // Steps of 10 with a brush radius of 50 reach every texel, so the result is the highest share
  // this cover can get to.
  for (float x = 0; x <= 200; x += 10)
    for (float y = 0; y <= 100; y += 10) {
      engine::PointerEventData event;
      event.position = {x, y};
      engine::SendPointerEvent(*cover, event, engine::PointerEventKind::Up);
    }
  EXPECT_FALSE(eraser->isFinish);
  EXPECT_NEAR(eraser->percent(), 0.85f, 1e-6f);
}

}  // namespace
