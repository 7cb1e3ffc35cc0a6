/*
 * Draws the random values of one burst item from its configured ranges; RandomDrop asks for the
 * spot and the waits as it starts the item and its flight.
 */
#include "ui/reward/random_drop_item.h"

#include "platform/math/json_glm.h"
#include "platform/math/random.h"
#include "platform/object/component_registry.h"

namespace Orrin::UI {
namespace {
float Draw(const glm::vec2& range) { return engine::Random::Range(range.x, range.y); }
}  // namespace

void RandomDropItem::RegisterType() {
  NOX_COMPONENT(RandomDropItem, kTypeName, engine::Behaviour)
      .Field("m_PositionXRange", &RandomDropItem::m_PositionXRange)
      .Field("m_PositionYRange", &RandomDropItem::m_PositionYRange)
      .Field("m_AppearTimeRange", &RandomDropItem::m_AppearTimeRange)
      .Field("m_DisAppearTimeRange", &RandomDropItem::m_DisAppearTimeRange)
      .Field("m_DisAppearScale", &RandomDropItem::m_DisAppearScale);
}

// The spot is relative to the item's parent, since RandomDrop sets it as the local position.
glm::vec3 RandomDropItem::GetRandomPosition() const {
  const float x = Draw(m_PositionXRange);
  return {x, Draw(m_PositionYRange), 0.0f};
}

// Every call draws a new value, so a caller that needs the same wait twice must keep the result,
// as RandomDrop does.
float RandomDropItem::GetAppearRandomTime() const { return Draw(m_AppearTimeRange); }
float RandomDropItem::GetDisAppearRandomTime() const { return Draw(m_DisAppearTimeRange); }

}  // namespace Orrin::UI
