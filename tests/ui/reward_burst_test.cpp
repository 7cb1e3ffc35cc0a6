/*
 * Plays a reward burst, in which items pop up one after another, fly to a target and vanish, and
 * checks its timing, end poses, sprites and single callback. The fixture builds items with an
 * appear and a disappear tween group; a test adds the RandomDrop to the items' parent, calls Cache
 * once the items are complete, then Play, and ticks the engine. The sprite animation that an item
 * may carry is also tested alone. Random draws come from a fixed seed, so each run sees the same
 * sequence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/assets/sprite.h"
#include "platform/assets/texture2d.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "support/engine_fixture.h"
#include "ui/reward/random_drop.h"
#include "ui/ui_bindings.h"

namespace {

using engine::AnimationCurve;
using Orrin::UI::RandomDrop;
using Orrin::UI::RandomDropItem;
using Orrin::UI::SpriteAnimation;

// Small against the tweens' 0.1 to 0.2 s, so the steps of an item's life fall into separate
// frames.
constexpr float kFrame = 0.01f;

class RewardBurst : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
    // The delays and start indexes are drawn at random; the fixed seed makes them repeatable.
    engine::Random::InitState(7);
    texture_ = std::make_unique<engine::Texture2D>(4, 4);
  }

  // The sprites are made from a plain pointer to texture_, which the fixture therefore holds for
  // the whole test.
  std::shared_ptr<const engine::Sprite> MakeSprite() {
    return std::shared_ptr<const engine::Sprite>(engine::Sprite::Create(texture_.get(), {0, 0, 4, 4}));
  }

  // An item as an artist builds it: an appear group (a 0.1 s scale-up) and a
  // disappear group (a 0.2 s flight with a 0.15 s scale-down), and an image.
  engine::SceneObject* MakeItem(engine::SceneObject* burst) {
    engine::SceneObject* item = Make("Item", burst);
    item->AddComponent<RandomDropItem>();
    item->AddComponent<engine::Image>();
    // Automatic play is off so that the tweens start only when their group plays them.
    auto linear = [](OneTween::OneTweenBase* t, float length) {
      t->bAutoPlay = false;
      t->mLength = length;
      for (auto& g : t->CurveGroups) g.AnimCurve = AnimationCurve::Linear(0, 0, 1, 1);
    };
    auto* pop = item->AddComponent<OneTween::OneTweenScale>();
    linear(pop, 0.1f);
    pop->SetData(0, 0, 0, 1, 1, 1);
    auto* appear = item->AddComponent<OneTween::OneTweenGroup>();
    appear->mGroup = 0;
    appear->TweenGroup.emplace_back(pop);
    // The flight gets no end point here; the burst writes its target into mTo when the flight
    // starts.
    auto* fly = item->AddComponent<OneTween::OneTweenPosition>();
    linear(fly, 0.2f);
    // Shorter than the flight, which carries the group's callback: the
    // callback hides the item, and a tween on a hidden item runs no more.
    auto* shrink = item->AddComponent<OneTween::OneTweenScale>();
    linear(shrink, 0.15f);
    auto* disappear = item->AddComponent<OneTween::OneTweenGroup>();
    disappear->mGroup = 1;
    disappear->TweenGroup.emplace_back(fly);
    disappear->TweenGroup.emplace_back(shrink);
    return item;
  }

  std::unique_ptr<engine::Texture2D> texture_;
};

TEST_F(RewardBurst, WithoutItemsTheCallbackComesOnTheFirstFrame) {
  auto* burst = Make("Burst")->AddComponent<RandomDrop>();
  burst->Cache();
  int called = 0;
  burst->Play({1, 2, 0}, {5, 5, 0}, [&] { ++called; });
  EXPECT_EQ(burst->transform()->position(), glm::vec3(1, 2, 0));
  // With nothing to wait for, the burst is over on the first tick. The callback is not made within
  // Play, and the second tick must not repeat it.
  engine::Engine::Tick(kFrame);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(burst->m_IsInit);
  engine::Engine::Tick(kFrame);
  EXPECT_EQ(called, 1);
}

TEST_F(RewardBurst, ItemsPopUpOneByOneFlyToTheTargetAndTheCallbackComesOnce) {
  engine::SceneObject* root = Make("Burst");
  std::vector<engine::SceneObject*> items;
  for (int i = 0; i < 5; ++i) items.push_back(MakeItem(root));
  auto* burst = root->AddComponent<RandomDrop>();
  burst->Cache();
  ASSERT_EQ(burst->m_RandomDropDatas.size(), 5u);
  int called = 0;
  const glm::vec3 target(100, 50, 0);
  burst->Play({0, 0, 0}, target, [&] { ++called; });
  // Play hides the items until their turn comes.
  for (engine::SceneObject* item : items) EXPECT_FALSE(item->activeSelf());

  int lastAppear = 0;
  int framesSinceLast = 0;
  // Each item's pose in the frame it is hidden (the burst's final reset puts
  // the recycled items back at their start afterwards).
  std::vector<glm::vec3> endPositions(5), endScales(5);
  std::vector<bool> wasActive(5, false);
  // Ends at the callback; the limit of 200 frames, or 2 s, keeps a burst that does not finish from
  // hanging the test.
  for (int frame = 0; frame < 200 && called == 0; ++frame) {
    engine::Engine::Tick(kFrame);
    ++framesSinceLast;
    if (burst->m_AppearCount != lastAppear) {
      EXPECT_EQ(burst->m_AppearCount, lastAppear + 1) << "one item per frame at most";
      // The longest allowed wait between two items is 0.05 s, plus two frames because the count is
      // only seen after whole ticks: 7 frames.
      EXPECT_LE(framesSinceLast * kFrame, 0.05f + 2 * kFrame);
      lastAppear = burst->m_AppearCount;
      framesSinceLast = 0;
    }
    for (int i = 0; i < 5; ++i) {
      // Going from active to inactive marks the end of an item's flight; its pose is taken in that
      // very frame.
      if (wasActive[i] && !items[i]->activeSelf()) {
        endPositions[i] = items[i]->transform()->position();
        endScales[i] = items[i]->transform()->localScale();
      }
      wasActive[i] = items[i]->activeSelf();
    }
  }
  EXPECT_EQ(called, 1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(items[i]->activeSelf()) << i;
    EXPECT_NEAR(glm::distance(endPositions[i], target), 0.0f, 1e-3f)
        << i << ": " << endPositions[i].x << ", " << endPositions[i].y;
    // The shrink takes 0.15 s and the flight 0.2 s, so the item has reached half size before it is
    // hidden.
    EXPECT_NEAR(endScales[i].x, 0.5f, 1e-4f) << i;
  }
  // Another 0.2 s in which a second callback would show up.
  for (int frame = 0; frame < 20; ++frame) engine::Engine::Tick(kFrame);
  EXPECT_EQ(called, 1);
}

TEST_F(RewardBurst, SpritesReachEveryItemOrTheFirstOnes) {
  engine::SceneObject* root = Make("Burst");
  std::vector<engine::Image*> images;
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject* item = MakeItem(root);
    images.push_back(item->GetComponent<engine::Image>());
    // Added before Cache, so that each item's data can refer to its animation.
    item->AddComponent<SpriteAnimation>();
  }
  auto* burst = root->AddComponent<RandomDrop>();
  burst->Cache();
  const auto one = MakeSprite();
  burst->SetSprite(one);
  for (engine::Image* image : images) EXPECT_EQ(image->sprite, one);

  const SpriteAnimation::SpriteList two = {MakeSprite(), MakeSprite()};
  // A list is handed out by position: items 0 and 1 get a sprite each, while items 2 and 3 keep
  // the earlier one. The animations of all four still receive the whole list.
  burst->SetSprite(two);
  EXPECT_EQ(images[0]->sprite, two[0]);
  EXPECT_EQ(images[1]->sprite, two[1]);
  EXPECT_EQ(images[2]->sprite, one);
  EXPECT_EQ(images[3]->sprite, one);
  for (const auto& data : burst->m_RandomDropDatas) EXPECT_EQ(data->SpriteAnimation->GetSprites(), two);
}

TEST_F(RewardBurst, ASpriteAnimationStartsAfterItsDrawnIndexAndKeepsItsRate) {
  std::set<int> starts;
  const SpriteAnimation::SpriteList sprites = {MakeSprite(), MakeSprite(), MakeSprite()};
  for (int run = 0; run < 30; ++run) {
    engine::SceneObject* object = Make("Anim");
    // Kept inactive while it is set up, because the start index is drawn on activation and has to
    // use the range and sprites given here.
    object->SetActive(false);
    auto* image = object->AddComponent<engine::Image>();
    auto* animation = object->AddComponent<SpriteAnimation>();
    // The upper end is not drawn: the starts can be 0, 1 and 2, one for each sprite.
    animation->m_IndexRange = {0, 3};
    animation->SetSprite(sprites);
    object->SetActive(true);
    const int start = animation->m_Index;
    starts.insert(start);
    engine::Engine::Tick(0.05f);
    EXPECT_EQ(image->sprite, nullptr) << "half a frame at 10 per second";
    // The two ticks add up to 0.11 s, just past one step of 0.1 s. The first sprite shown is the
    // one after the start index, so a start of 2 wraps round to sprite 0.
    engine::Engine::Tick(0.06f);
    EXPECT_EQ(image->sprite, sprites[(start + 1) % 3]);
    engine::Object::DestroyImmediate(object);
  }
  EXPECT_EQ(starts, (std::set<int>{0, 1, 2}));
}

TEST_F(RewardBurst, ANewTargetCountsForFlightsThatStartAfterIt) {
  engine::SceneObject* root = Make("Burst");
  std::vector<engine::SceneObject*> items = {MakeItem(root), MakeItem(root)};
  // The second item pops up well after the first has started its flight.
  items[1]->GetComponent<RandomDropItem>()->m_AppearTimeRange = {0.2f, 0.2f};
  // The first item leaves as soon as its pop-up is done, while the second waits at least 0.2 s to
  // appear. The target can thus be changed between the two flights.
  items[0]->GetComponent<RandomDropItem>()->m_DisAppearTimeRange = {0.0f, 0.0f};
  auto* burst = root->AddComponent<RandomDrop>();
  burst->Cache();
  engine::SceneObject* goal = Make("Goal");
  goal->transform()->set_position({-40, 0, 0});
  burst->m_Target = goal->transform();
  // The point passed to Play applies first, even though m_Target already stands at -40.
  burst->Play({0, 0, 0}, {40, 0, 0}, nullptr);
  auto flightTarget = [&](int i) { return burst->m_RandomDropDatas[i]->DisAppearTweenPosition->mTo; };
  // The first flight has begun once its end point is no longer zero; the wait is limited to 100
  // frames.
  int frames = 0;
  while (flightTarget(0) == glm::vec3(0) && frames++ < 100) engine::Engine::Tick(kFrame);
  EXPECT_EQ(flightTarget(0), glm::vec3(40, 0, 0));
  // Takes over the position of m_Target. The flight under way keeps 40, and the second item, still
  // to fly, gets -40.
  burst->UpdateTargetPosition();
  for (int i = 0; i < 60; ++i) engine::Engine::Tick(kFrame);
  EXPECT_EQ(flightTarget(0), glm::vec3(40, 0, 0));
  EXPECT_EQ(flightTarget(1), glm::vec3(-40, 0, 0));
}

}  // namespace
