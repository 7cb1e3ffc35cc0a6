// The reward burst: its items pop up one after another at random spots
// around the burst, play their appear animation, fly to a target while
// shrinking and vanish; when the last is gone the burst resets and calls the
// script back once. The items animate with their tween groups (group 0
// appears, group 1 flies).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/assets/sprite.h"
#include "platform/object/behaviour.h"
#include "platform/ui/image.h"
#include "ui/reward/random_drop_item.h"
#include "ui/reward/sprite_animation.h"
#include "ui/tween/one_tween_group.h"
#include "ui/tween/one_tween_transform.h"

namespace Orrin::UI {

// One item of a burst, as a template or `Cache` records it; an engine object
// so that the scripts can read and change its members.
struct RandomDropData : engine::Object {
  engine::Handle<OneTween::OneTweenGroup> AppearTweenGroup;
  engine::Handle<OneTween::OneTweenGroup> DisAppearTweenGroup;
  engine::Handle<OneTween::OneTweenScale> DisAppearTweenScale;
  engine::Handle<OneTween::OneTweenPosition> DisAppearTweenPosition;
  engine::Handle<RandomDropItem> Item;
  engine::Handle<engine::Image> Image;
  engine::Handle<Orrin::UI::SpriteAnimation> SpriteAnimation;
};

class RandomDrop : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Orrin.UI.RandomDrop";
  static void RegisterType();
  using Callback = std::function<void()>;

  engine::Handle<engine::Transform> m_Target;
  std::vector<std::unique_ptr<RandomDropData>> m_RandomDropDatas;

  glm::vec3 m_TargetPosition{0.0f};
  bool m_IsInit = false;
  int m_AppearCount = 0;
  int m_DisAppearCount = 0;
  float m_AppearTime = 0.0f;
  float m_AppearTotalTime = 0.0f;
  Callback m_CallBack;

  // From and target are world positions.
  void Play(const glm::vec3& from, const glm::vec3& target, Callback callback);
  // Again from where the burst is, towards the current target.
  void InternalPlay(Callback callback);
  // Rebuilds the item list from the items under the burst, inactive included.
  void Cache();
  void SetSprite(const std::shared_ptr<const engine::Sprite>& sprite);
  void SetSprite(const SpriteAnimation::SpriteList& sprites);
  void ApplyFlyTime(float seconds);
  void UpdateTargetPosition();
  void Upgrade() {}

 protected:
  void Awake() override;
  void Update() override;

 private:
  // False (logged) for an item without its groups and flight tweens.
  bool Complete(const RandomDropData& data) const;
  void Reset(bool recycle);
  void Init();
  void OnAppearEnd(size_t index);
  void OnDisAppearEnd(size_t index);
};

}  // namespace Orrin::UI
