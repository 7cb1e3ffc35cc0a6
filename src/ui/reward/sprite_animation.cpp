/*
 * Adds up frame time in Update and, once a frame's duration is reached, moves to the next sprite
 * and writes it to the image; Awake picks the image and the start index beforehand.
 */
#include "ui/reward/sprite_animation.h"

#include "platform/engine/time.h"
#include "platform/math/json_glm.h"
#include "platform/math/random.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

namespace Orrin::UI {

void SpriteAnimation::RegisterType() {
  NOX_COMPONENT(SpriteAnimation, kTypeName, engine::Behaviour)
      .Field("m_FramesPerSecond", &SpriteAnimation::m_FramesPerSecond)
      .Field("m_IndexRange", &SpriteAnimation::m_IndexRange)
      .AssetList("m_Sprites", &SpriteAnimation::m_Sprites)
      .Ref("m_ImageIcon", &SpriteAnimation::m_ImageIcon);
}

void SpriteAnimation::Awake() {
  // An image assigned beforehand wins; the one on the same object is only the fallback.
  if (!m_ImageIcon) m_ImageIcon = GetComponent<engine::Image>();
  m_Index = engine::Random::Range(m_IndexRange.x, m_IndexRange.y);
}

void SpriteAnimation::Update() {
  if (m_Sprites.empty()) return;
  m_DeltaTime += engine::Time::deltaTime();
  // A frame rate of 0 (or less) never advances.
  if (m_FramesPerSecond <= 0.0f || m_DeltaTime < 1.0f / m_FramesPerSecond) return;
  // A start index drawn outside the list (or below 0) still lands on it.
  const int count = static_cast<int>(m_Sprites.size());
  // With 4 sprites, index 3 wraps to 0, and -3 gives -2, then 2. The wrap also covers a shorter
  // list set in the meantime: index 7 with 3 sprites gives 2.
  m_Index = ((m_Index + 1) % count + count) % count;
  if (engine::Image* image = m_ImageIcon.Get()) image->sprite = m_Sprites[m_Index];
  // The surplus is dropped: at 10 frames per second and updates of 0.06 s, a step comes every 0.12
  // s.
  m_DeltaTime = 0.0f;
}

}  // namespace Orrin::UI
