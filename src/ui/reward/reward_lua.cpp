// The reward burst for the scripts; positions cross as separate numbers.
// Sprites handed over by the scripts must be loaded ones (shared assets);
// any other is logged and left out.
#include <optional>
#include <vector>

#include "platform/console/console.h"
#include "platform/object/component_registry.h"

#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_ref.h"
#include "ui/reward/random_drop.h"
#include "ui/ui_bindings.h"

namespace {

using Orrin::UI::SpriteAnimation;

// A null sprite gives null silently, while one without a shared asset gives null with a log line
// that names the calling method through where. Callers have to handle null in both cases.
std::shared_ptr<const engine::Sprite> Shared(const engine::Sprite* sprite, const char* where) {
  if (!sprite) return nullptr;
  std::shared_ptr<const engine::Sprite> shared = engine::SharedAsset<engine::Sprite>(sprite);
  if (!shared) engine::Console::Error(std::string(where) + ": the sprite '" + sprite->name() + "' is not a loaded asset; it is left out");
  return shared;
}

// Sprites left out close the gap, so later ones move forward: from a, null, b comes the list a, b,
// and b is now at index 1. That matters to RandomDrop, which matches images to sprites by index.
SpriteAnimation::SpriteList SharedList(const std::vector<engine::Sprite*>& sprites, const char* where) {
  SpriteAnimation::SpriteList list;
  for (const engine::Sprite* sprite : sprites)
    if (auto shared = Shared(sprite, where)) list.push_back(std::move(shared));
  return list;
}

}  // namespace

void BindRewardClasses() {
  using engine::lua::Bind;
  using engine::lua::LuaFunction;
  using Orrin::UI::RandomDrop;
  using Orrin::UI::RandomDropItem;
  // A missing function becomes an empty callback, which RandomDrop tests for before calling.
  // Otherwise the closure holds its own copy of the function, because the burst calls it long
  // after the binding has returned.
  auto wrap = [](std::optional<LuaFunction> fn) -> RandomDrop::Callback {
    if (!fn) return nullptr;
    return [fn = *fn] { fn.Call(); };
  };
  // The methods that take a function capture wrap by value, since it is a local of this function
  // and they run after it has returned. SetSprite is bound twice, for one sprite and for a list.
  Bind<RandomDrop>("Orrin.UI.RandomDrop")
      .Base<engine::Behaviour>()
      .Method("Play",
              [wrap](RandomDrop& d, float fx, float fy, float fz, float tx, float ty, float tz,
                     std::optional<LuaFunction> fn) { d.Play({fx, fy, fz}, {tx, ty, tz}, wrap(fn)); })
      .Method("InternalPlay", [wrap](RandomDrop& d, std::optional<LuaFunction> fn) { d.InternalPlay(wrap(fn)); })
      .Method("Cache", &RandomDrop::Cache)
      .Method("ApplyFlyTime", &RandomDrop::ApplyFlyTime)
      .Method("UpdateTargetPosition", &RandomDrop::UpdateTargetPosition)
      .Method("Upgrade", &RandomDrop::Upgrade)
      .Method("SetSprite",
              [](RandomDrop& d, engine::Sprite* sprite) { d.SetSprite(Shared(sprite, "RandomDrop.SetSprite")); })
      .Method("SetSprite",
              [](RandomDrop& d, std::vector<engine::Sprite*> sprites) {
                // If no usable sprite remains, the list is empty and RandomDrop::SetSprite ignores
                // it, so the items keep what they had.
                d.SetSprite(SharedList(sprites, "RandomDrop.SetSprite"));
              })
      .Property("m_Target", &RandomDrop::m_Target)
      .Property("m_RandomDropDatas", [](RandomDrop& d) {
        // Builds a new list of borrowed pointers. The burst still owns the records: a change to a
        // record's members reaches the burst, a change to this list does not, and Cache destroys
        // the records behind it.
        std::vector<Orrin::UI::RandomDropData*> out;
        for (const auto& data : d.m_RandomDropDatas) out.push_back(data.get());
        return out;
      });
  using Orrin::UI::RandomDropData;
  // The handles of a record are exposed directly, so scripts can repoint or empty them; Complete
  // checks the needed ones again before an item starts and before it flies.
  Bind<RandomDropData>("Orrin.UI.RandomDropData")
      .Base<engine::Object>()
      .Property("AppearTweenGroup", &RandomDropData::AppearTweenGroup)
      .Property("DisAppearTweenGroup", &RandomDropData::DisAppearTweenGroup)
      .Property("DisAppearTweenScale", &RandomDropData::DisAppearTweenScale)
      .Property("DisAppearTweenPosition", &RandomDropData::DisAppearTweenPosition)
      .Property("Item", &RandomDropData::Item)
      .Property("Image", &RandomDropData::Image)
      .Property("SpriteAnimation", &RandomDropData::SpriteAnimation);
  Bind<RandomDropItem>("Orrin.UI.RandomDropItem")
      .Base<engine::Behaviour>()
      .Method("GetRandomPosition",
              [](const RandomDropItem& item, float& x, float& y, float& z) {
                // One draw supplies all three numbers, so x and y belong to the same spot.
                const glm::vec3 p = item.GetRandomPosition();
                x = p.x, y = p.y, z = p.z;
              })
      .Method("GetAppearRandomTime", &RandomDropItem::GetAppearRandomTime)
      .Method("GetDisAppearRandomTime", &RandomDropItem::GetDisAppearRandomTime)
      .Method("GetDisAppearScale", &RandomDropItem::GetDisAppearScale);
  Bind<SpriteAnimation>("Orrin.UI.SpriteAnimation")
      .Base<engine::Behaviour>()
      .Property("m_FramesPerSecond", &SpriteAnimation::m_FramesPerSecond)
      .Property("m_ImageIcon", &SpriteAnimation::m_ImageIcon)
      .Method("SetSprite",
              [](SpriteAnimation& a, engine::Sprite* sprite) {
                // Null must be stopped here, because SpriteAnimation::SetSprite does not test for
                // it and would store a list of one null sprite.
                if (auto shared = Shared(sprite, "SpriteAnimation.SetSprite")) a.SetSprite(std::move(shared));
              })
      .Method("SetSprite",
              [](SpriteAnimation& a, std::vector<engine::Sprite*> sprites) {
                // Unlike on RandomDrop, an empty list is taken over here. It stops the animation,
                // as Update returns while there are no sprites, and the image keeps its current
                // one.
                a.SetSprite(SharedList(sprites, "SpriteAnimation.SetSprite"));
              })
      .Method("GetSprites",
              [](SpriteAnimation& a) {
                std::vector<engine::Sprite*> out;
                // The list holds pointers to const sprites while the scripts are given plain ones,
                // hence the cast. The result is a copy, so editing it leaves the animation's list
                // as it is.
                for (const auto& sprite : a.GetSprites()) out.push_back(const_cast<engine::Sprite*>(sprite.get()));
                return out;
              })
      .Method("CacheEditor", [](SpriteAnimation&, std::optional<engine::Sprite*>) {});
}
