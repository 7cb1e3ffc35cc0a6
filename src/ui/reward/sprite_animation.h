// Flips an image through a list of sprites at a fixed frame rate, from a
// start index drawn at random.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/assets/sprite.h"
#include "platform/object/behaviour.h"
#include "platform/ui/image.h"

namespace Orrin::UI {

class SpriteAnimation : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Orrin.UI.SpriteAnimation";
  static void RegisterType();

  using SpriteList = std::vector<std::shared_ptr<const engine::Sprite>>;

  float m_FramesPerSecond = 10.0f;
  SpriteList m_Sprites;
  // The start index is drawn from [x, y).
  glm::ivec2 m_IndexRange{0, 0};
  engine::Handle<engine::Image> m_ImageIcon;
  int m_Index = 0;
  float m_DeltaTime = 0.0f;

  void SetSprite(std::shared_ptr<const engine::Sprite> sprite) { m_Sprites = {std::move(sprite)}; }
  void SetSprite(const SpriteList& sprites) { m_Sprites = sprites; }
  SpriteList& GetSprites() { return m_Sprites; }

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace Orrin::UI
