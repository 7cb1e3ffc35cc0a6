/*
 * Runs a burst as a small state machine driven by Update and by the ends of tween groups. Play and
 * InternalPlay store the callback, then Reset hides the items and Init arms the counters. Update
 * starts the items in list order, one per wait; the end of an item's appear group leads to
 * OnAppearEnd, which sets up and starts its flight, and the end of the flight leads to
 * OnDisAppearEnd, which counts the item as gone. Update compares that count with the list size,
 * resets the burst and calls back. Cache fills the item list that all of these steps index into.
 */
#include "ui/reward/random_drop.h"

#include "platform/console/console.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

namespace Orrin::UI {
namespace {

// Null when the record's item handle is empty, so callers that have not passed Complete must test
// the result.
engine::SceneObject* ItemObject(const RandomDropData& data) {
  RandomDropItem* item = data.Item.Get();
  return item ? item->sceneObject() : nullptr;
}

// The first image on the object or its active descendants.
engine::Image* FindImage(engine::SceneObject& object) {
  return object.GetComponentInChildren<engine::Image>(false);
}

}  // namespace

// Registers the target and the item records only. The counters, timers and callback are state of
// one run, which InternalPlay sets up again through Reset and Init.
void RandomDrop::RegisterType() {
  using engine::RecordRef;
  NOX_COMPONENT(RandomDrop, kTypeName, engine::Behaviour)
      .Ref("m_Target", &RandomDrop::m_Target)
      .RefRecords("m_RandomDropDatas", &RandomDrop::m_RandomDropDatas,
                  RecordRef<RandomDropData, OneTween::OneTweenGroup>{"AppearTweenGroup", &RandomDropData::AppearTweenGroup},
                  RecordRef<RandomDropData, OneTween::OneTweenGroup>{"DisAppearTweenGroup",
                                                                     &RandomDropData::DisAppearTweenGroup},
                  RecordRef<RandomDropData, OneTween::OneTweenScale>{"DisAppearTweenScale",
                                                                     &RandomDropData::DisAppearTweenScale},
                  RecordRef<RandomDropData, OneTween::OneTweenPosition>{"DisAppearTweenPosition",
                                                                        &RandomDropData::DisAppearTweenPosition},
                  RecordRef<RandomDropData, RandomDropItem>{"Item", &RandomDropData::Item},
                  RecordRef<RandomDropData, engine::Image>{"Image", &RandomDropData::Image},
                  RecordRef<RandomDropData, SpriteAnimation>{"SpriteAnimation", &RandomDropData::SpriteAnimation});
}

// Hides the items so that none shows before a run has started it.
void RandomDrop::Awake() {
  for (const auto& entry : m_RandomDropDatas) {
    const RandomDropData& data = *entry;
    if (engine::SceneObject* object = ItemObject(data)) object->SetActive(false);
  }
}

// Image and SpriteAnimation are not required here, since a burst can fly without them. Update and
// OnAppearEnd use the five tested handles without further null checks, so a handle newly used
// there must be added to this test.
bool RandomDrop::Complete(const RandomDropData& data) const {
  if (data.Item && data.AppearTweenGroup && data.DisAppearTweenGroup && data.DisAppearTweenScale &&
      data.DisAppearTweenPosition) {
    return true;
  }
  engine::Console::Error("RandomDrop '" + name() + "': an item lacks its appear group, its disappear group or the " +
                         "position and scale tweens of its flight; it is skipped");
  return false;
}

// Moves the burst's own transform. The items get local positions later, in Update, so they pop up
// around this place.
void RandomDrop::Play(const glm::vec3& from, const glm::vec3& target, Callback callback) {
  m_TargetPosition = target;
  transform()->set_position(from);
  InternalPlay(std::move(callback));
}

void RandomDrop::InternalPlay(Callback callback) {
  // A restart during a run replaces the earlier callback, which is then not called.
  m_CallBack = std::move(callback);
  // Reset must come before Init: it clears m_IsInit, and Init returns at once while that flag is
  // set.
  Reset(false);
  Init();
}

// Brings the items back to hidden with their tweens disabled. With recycle, at the end of a run,
// the flight group is rewound too; without it, at the start, that is left to OnAppearEnd, which
// rewinds the group just before playing it.
void RandomDrop::Reset(bool recycle) {
  m_IsInit = false;
  for (const auto& entry : m_RandomDropDatas) {
    const RandomDropData& data = *entry;
    if (OneTween::OneTweenGroup* appear = data.AppearTweenGroup.Get()) {
      appear->ResetToBegin();
      appear->DisableAll();
    }
    if (OneTween::OneTweenGroup* disappear = data.DisAppearTweenGroup.Get()) {
      if (recycle) disappear->ResetToBegin();
      disappear->DisableAll();
    }
    if (engine::SceneObject* object = ItemObject(data)) object->SetActive(false);
  }
}

void RandomDrop::Init() {
  if (m_IsInit) return;
  // The first item's wait is drawn here, the later ones as their predecessor starts. With an empty
  // list no wait is needed, because Update ends the run on its first pass.
  if (!m_RandomDropDatas.empty()) {
    if (RandomDropItem* first = m_RandomDropDatas.front()->Item.Get()) m_AppearTotalTime = first->GetAppearRandomTime();
  }
  m_AppearCount = 0;
  m_DisAppearCount = 0;
  m_AppearTime = 0.0f;
  m_IsInit = true;
}

void RandomDrop::Update() {
  if (!m_IsInit) return;
  const int count = static_cast<int>(m_RandomDropDatas.size());
  // Starts at most one item per frame. With a wait of 0.03 s and frames of 0.016 s, the timer
  // reads 0.016 and then 0.032, so the item starts on the second frame; the surplus 0.002 s is
  // dropped when the timer returns to 0.
  if (m_AppearCount < count) {
    m_AppearTime += engine::Time::deltaTime();
    if (m_AppearTime > m_AppearTotalTime) {
      const size_t index = static_cast<size_t>(m_AppearCount);
      const RandomDropData& data = *m_RandomDropDatas[index];
      if (Complete(data)) {
        engine::SceneObject* object = ItemObject(data);
        // Placed before it is activated, so that it does not show at the spot of an earlier run.
        object->transform()->set_localPosition(data.Item->GetRandomPosition());
        object->SetActive(true);
        data.AppearTweenGroup->ResetToBegin();
        // The callback captures the index, not the record, because Cache may rebuild the list
        // while the animation plays; OnAppearEnd looks the record up again and checks the range.
        data.AppearTweenGroup->PlayAll([this, index] { OnAppearEnd(index); });
      } else {
        // Counted as gone, so the burst still ends.
        ++m_DisAppearCount;
      }
      m_AppearTime = 0.0f;
      ++m_AppearCount;
      // m_AppearCount already points at the next item here, and after the last one there is no
      // wait left to draw.
      if (m_AppearCount < count) {
        if (RandomDropItem* next = m_RandomDropDatas[m_AppearCount]->Item.Get()) {
          m_AppearTotalTime = next->GetAppearRandomTime();
        }
      }
    }
  }
  // An empty list passes at once as 0 >= 0, so the callback still comes. Reset clears m_IsInit,
  // which keeps this block from running again until the next Init.
  if (m_DisAppearCount >= count) {
    Reset(true);
    if (m_CallBack) {
      // The callback is moved out and the member cleared before the call, because the callback may
      // start a new burst. Clearing afterwards would wipe the callback that new run had just
      // stored.
      const Callback callback = std::move(m_CallBack);
      m_CallBack = nullptr;
      callback();
    }
  }
}

void RandomDrop::OnAppearEnd(size_t index) {
  if (index >= m_RandomDropDatas.size()) return;
  const RandomDropData& data = *m_RandomDropDatas[index];
  if (!Complete(data)) return;
  // Drawn once and given to both tweens, so that the item starts to move and to shrink at the same
  // time.
  const float delay = data.Item->GetDisAppearRandomTime();
  OneTween::OneTweenPosition* position = data.DisAppearTweenPosition.Get();
  position->UsePosition = true;
  position->mDelay = delay;
  // The start is read now because the item's spot was drawn at random for this run. The target is
  // read now as well, so a change of m_TargetPosition still reaches items that have not begun
  // their flight.
  const glm::vec3 from = ItemObject(data)->transform()->position();
  position->SetData(from.x, from.y, from.z, m_TargetPosition.x, m_TargetPosition.y, m_TargetPosition.z);
  OneTween::OneTweenScale* scale = data.DisAppearTweenScale.Get();
  scale->mDelay = delay;
  const float s = data.Item->GetDisAppearScale();
  // One factor for all three axes: 0.5 becomes (0.5, 0.5, 0.5).
  scale->mTo = glm::vec3(s);
  data.DisAppearTweenGroup->ResetToBegin();
  data.DisAppearTweenGroup->PlayAll([this, index] { OnDisAppearEnd(index); });
}

void RandomDrop::OnDisAppearEnd(size_t index) {
  // Counted before the range check, so an item whose record has gone still helps the run to end.
  // The end itself is left to Update.
  ++m_DisAppearCount;
  if (index >= m_RandomDropDatas.size()) return;
  if (engine::SceneObject* object = ItemObject(*m_RandomDropDatas[index])) object->SetActive(false);
}

void RandomDrop::Cache() {
  // Destroys the old records, so raw pointers to them taken earlier must not be used afterwards.
  m_RandomDropDatas.clear();
  for (RandomDropItem* item : sceneObject()->GetComponentsInChildren<RandomDropItem>(true)) {
    auto record = std::make_unique<RandomDropData>();
    RandomDropData& data = *record;
    data.Item = item;
    engine::SceneObject* object = item->sceneObject();
    // Looks only at the item's own object. If several groups carry the same number, the last one
    // found is kept.
    for (OneTween::OneTweenGroup* group : object->GetComponents<OneTween::OneTweenGroup>()) {
      if (group->mGroup == 0) data.AppearTweenGroup = group;
      if (group->mGroup == 1) data.DisAppearTweenGroup = group;
    }
    if (OneTween::OneTweenGroup* disappear = data.DisAppearTweenGroup.Get()) {
      // The flight tweens are taken from the members of group 1. Without that group, or without a
      // member of the right type, the handles stay empty and Complete later rejects the item.
      for (const auto& member : disappear->TweenGroup) {
        if (auto* position = dynamic_cast<OneTween::OneTweenPosition*>(member.Get())) data.DisAppearTweenPosition = position;
        if (auto* scale = dynamic_cast<OneTween::OneTweenScale*>(member.Get())) data.DisAppearTweenScale = scale;
      }
    }
    if (engine::Image* image = FindImage(*object)) {
      data.Image = image;
      data.SpriteAnimation = image->GetComponent<SpriteAnimation>();
    }
    m_RandomDropDatas.push_back(std::move(record));
  }
}

void RandomDrop::SetSprite(const std::shared_ptr<const engine::Sprite>& sprite) {
  if (!sprite) return;
  for (const auto& entry : m_RandomDropDatas) {
    const RandomDropData& data = *entry;
    // The animation is given the sprite as well as the image; otherwise its next step would put a
    // sprite from its old list back on the image it drives.
    if (SpriteAnimation* animation = data.SpriteAnimation.Get()) animation->SetSprite(sprite);
    if (engine::Image* image = data.Image.Get()) image->sprite = sprite;
  }
}

void RandomDrop::SetSprite(const SpriteAnimation::SpriteList& sprites) {
  if (sprites.empty()) return;
  for (size_t i = 0; i < m_RandomDropDatas.size(); ++i) {
    const RandomDropData& data = *m_RandomDropDatas[i];
    if (SpriteAnimation* animation = data.SpriteAnimation.Get()) animation->SetSprite(sprites);
    // Every animation gets the whole list, but an image gets only the sprite at its own index.
    // With 3 sprites and 5 items, the images of items 0 to 2 are set here and those of 3 and 4 are
    // left alone.
    if (engine::Image* image = data.Image.Get(); image && i < sprites.size()) image->sprite = sprites[i];
  }
}

void RandomDrop::ApplyFlyTime(float seconds) {
  for (const auto& entry : m_RandomDropDatas) {
    const RandomDropData& data = *entry;
    // Only the position tween is changed; the scale tween keeps its own length.
    if (OneTween::OneTweenPosition* position = data.DisAppearTweenPosition.Get()) position->mLength = seconds;
  }
}

// Takes the target's position once and does not follow it. InternalPlay does not call this, so
// call it first if the target has moved; with no target the last position stays.
void RandomDrop::UpdateTargetPosition() {
  if (engine::Transform* target = m_Target.Get()) m_TargetPosition = target->position();
}

}  // namespace Orrin::UI
