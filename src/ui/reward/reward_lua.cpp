// The reward burst for the scripts; positions cross as separate numbers.
#include <optional>

#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_ref.h"
#include "ui/reward/random_drop.h"
#include "ui/ui_bindings.h"

void BindRewardClasses() {
  using engine::lua::Bind;
  using engine::lua::LuaFunction;
  using Orrin::UI::RandomDrop;
  using Orrin::UI::RandomDropItem;
  auto wrap = [](std::optional<LuaFunction> fn) -> RandomDrop::Callback {
    if (!fn) return nullptr;
    return [fn = *fn] { fn.Call(); };
  };
  Bind<RandomDrop>("Orrin.UI.RandomDrop")
      .Base<engine::Behaviour>()
      .Method("Play",
              [wrap](RandomDrop& d, float fx, float fy, float fz, float tx, float ty, float tz,
                     std::optional<LuaFunction> fn) { d.Play({fx, fy, fz}, {tx, ty, tz}, wrap(fn)); })
      .Method("InternalPlay", [wrap](RandomDrop& d, std::optional<LuaFunction> fn) { d.InternalPlay(wrap(fn)); })
      .Method("Cache", &RandomDrop::Cache)
      .Method("ApplyFlyTime", &RandomDrop::ApplyFlyTime)
      .Method("UpdateTargetPosition", &RandomDrop::UpdateTargetPosition)
      .Method("Upgrade", &RandomDrop::Upgrade);
  Bind<RandomDropItem>("Orrin.UI.RandomDropItem")
      .Base<engine::Behaviour>()
      .Method("GetRandomPosition",
              [](const RandomDropItem& item, float& x, float& y, float& z) {
                const glm::vec3 p = item.GetRandomPosition();
                x = p.x, y = p.y, z = p.z;
              })
      .Method("GetAppearRandomTime", &RandomDropItem::GetAppearRandomTime)
      .Method("GetDisAppearRandomTime", &RandomDropItem::GetDisAppearRandomTime)
      .Method("GetDisAppearScale", &RandomDropItem::GetDisAppearScale);
  Bind<Orrin::UI::SpriteAnimation>("Orrin.UI.SpriteAnimation").Base<engine::Behaviour>();
}
