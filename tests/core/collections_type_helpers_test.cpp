/*
 * Covers looking up component types by name and the helper factory that builds on components.
 * Lookups are compared with what the engine's component registry returns. The factory is tried
 * along both its paths: by type name, which makes a new object, and from a template, which is
 * either returned as it is or cloned. The factory tests run on the engine fixture because they
 * create scene objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/collections/game_engine_exception.h"
#include "core/collections/helper.h"
#include "core/collections/utility_assembly.h"
#include "core/event/event_component.h"
#include "platform/object/behaviour.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"

namespace {

using Assembly = GameEngine::Utility::Assembly;
using GameEngine::EventComponent;
using GameEngine::Helper;

TEST(UtilityAssemblyTest, FindsRegisteredTypesByPlainOrQualifiedName) {
  const engine::ComponentType* expected = engine::ComponentRegistry::Find("GameEngine.EventComponent");
  ASSERT_NE(expected, nullptr);
  struct Case {
    const char* name;
    const engine::ComponentType* type;
  };
  // A name may carry a module after a comma. "Nox" is the one module listed, so the same type
  // qualified with "Other" is not found.
  const std::vector<Case> cases = {
      {"GameEngine.EventComponent", expected},
      {"GameEngine.EventComponent, Nox", expected},
      {"GameEngine.EventComponent, Other", nullptr},
      {"gameengine.eventcomponent", nullptr},  // exact, case-sensitive
      {"Nothing.Here", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Assembly::GetType(c.name), c.type) << c.name;
    // Asking a second time checks that the answer is stable, for misses as well as hits.
    EXPECT_EQ(Assembly::GetType(c.name), c.type) << c.name << " (again)";
  }
}

TEST(UtilityAssemblyTest, ListsTheProgramModuleAndEveryType) {
  ASSERT_EQ(Assembly::GetAssemblies().size(), 1u);
  EXPECT_EQ(Assembly::GetAssemblies()[0].FullName(), "Nox");
  // The vector starts with a null entry to show that GetTypes replaces the contents; if it
  // appended, the null would still be in front and the comparison below would fail.
  std::vector<Assembly::Type> types = {nullptr};
  Assembly::GetTypes(&types);
  EXPECT_EQ(types, Assembly::GetTypes());
  EXPECT_NE(std::find(types.begin(), types.end(), Assembly::GetType("GameEngine.EventComponent")), types.end());
  EXPECT_NE(std::find(types.begin(), types.end(), Assembly::GetType("Behaviour")), types.end());
  EXPECT_THROW(Assembly::GetTypes(nullptr), GameEngine::GameEngineException);
}

class HelperTest : public testing_support::EngineTest {};

TEST_F(HelperTest, ByTypeNameMakesTheComponentOnANewEmptyObject) {
  EventComponent* made = Helper::CreateHelper<EventComponent>("GameEngine.EventComponent", nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->sceneObject()->name(), "New Object");
  EXPECT_EQ(made->sceneObject()->transform()->parent(), nullptr);
  // The template argument sets only the pointer type returned; the name decides what is made. The
  // cast confirms that an EventComponent was built behind the base pointer.
  engine::Behaviour* asBase = Helper::CreateHelper<engine::Behaviour>("GameEngine.EventComponent", nullptr);
  EXPECT_NE(dynamic_cast<EventComponent*>(asBase), nullptr);
}

TEST_F(HelperTest, ByTypeNameAnswersNullForUnknownOrUnrelatedTypes) {
  // The root count is taken first so that a failed call which left its new, empty object in the
  // scene would be noticed.
  const size_t roots = engine::SceneObject::Roots().size();
  EXPECT_EQ(Helper::CreateHelper<EventComponent>("Nothing.Here", nullptr), nullptr);
  // Behaviour is a registered type, so the null here comes from the type mismatch and not from a
  // failed lookup.
  EXPECT_EQ(Helper::CreateHelper<EventComponent>("Behaviour", nullptr), nullptr);  // a base, not derived
  EXPECT_EQ(engine::SceneObject::Roots().size(), roots);
}

TEST_F(HelperTest, FromATemplateItselfOnlyWhenItLivesInALoadedSceneAndIndexIsZero) {
  engine::Scene loaded("Main", "Scenes/Main", nullptr);
  engine::SceneObject* inScene = Make("inScene");
  inScene->set_scene(&loaded);
  EventComponent* sceneTemplate = inScene->AddComponent<EventComponent>();
  engine::SceneObject* asset = Make("asset");  // not in any scene, like an unloaded template
  EventComponent* assetTemplate = asset->AddComponent<EventComponent>();

  struct Case {
    const char* what;
    EventComponent* customHelper;
    int index;
    bool itself;
  };
  // Only a template in a loaded scene with an index of 0 or below is handed back itself. Index 1
  // asks for a further helper and gets a clone, and an asset outside any scene is cloned even at
  // index 0.
  const std::vector<Case> cases = {
      {"loaded scene, index 0", sceneTemplate, 0, true},
      {"loaded scene, index -1", sceneTemplate, -1, true},
      {"loaded scene, index 1", sceneTemplate, 1, false},
      {"asset, index 0", assetTemplate, 0, false},
      {"asset, index 2", assetTemplate, 2, false},
  };
  for (const Case& c : cases) {
    EventComponent* got = Helper::CreateHelper<EventComponent>("", c.customHelper, c.index);
    ASSERT_NE(got, nullptr) << c.what;
    EXPECT_EQ(got == c.customHelper, c.itself) << c.what;
    if (!c.itself) {
      // The clone's name shows which template it came from, for example "asset(Clone)".
      EXPECT_EQ(got->sceneObject()->name(), c.customHelper->sceneObject()->name() + "(Clone)") << c.what;
    }
  }
  // With a null template there is nothing to return or clone, so the answer is null.
  EXPECT_EQ(Helper::CreateHelper<EventComponent>("", nullptr), nullptr);
  // The scene is a local of this test, so the object is detached before that scene is destroyed.
  inScene->set_scene(nullptr);
}

}  // namespace
