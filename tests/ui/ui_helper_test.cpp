#include <gtest/gtest.h>

#include "platform/assets/texture2d.h"
#include "platform/object/behaviour.h"
#include "support/engine_fixture.h"
#include "ui/canvas/ui_coordinate_convertor.h"
#include "ui/helper/ui_helper.h"

namespace {

using Foundation::UI::UICoordinateConvertor;
using Orrin::UI::UIHelper;

class UiHelper : public testing_support::EngineTest {};

TEST_F(UiHelper, GetTransformResolvesEveryKindOfTarget) {
  engine::SceneObject* object = Make("Target");
  auto* behaviour = object->AddComponent<engine::Behaviour>();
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
      {"an asset", &texture, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(UIHelper::GetTransform(c.target), c.expected) << c.what;
}

class CoordinateConvertor : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UICoordinateConvertor::RegisterType();
  }
};

TEST_F(CoordinateConvertor, TheFirstToWakeKeepsTheInstanceUntilItIsDestroyed) {
  engine::SceneObject* first = Make("Canvas");
  auto* a = first->AddComponent<UICoordinateConvertor>();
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
  engine::Component* added = canvas->AddComponent(UICoordinateConvertor::kTypeName);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(UICoordinateConvertor::instance(), added);
  EXPECT_EQ(canvas->GetComponent(UICoordinateConvertor::kTypeName), added);
}

}  // namespace
