/*
 * Hands out audio objects and keeps returned ones for reuse in a queue: GetPooledInstance takes
 * from the front or makes a new copy, PutInPool adds at the back. usageCount rises on a take and
 * again when the object is queued (from n to n+1, then n+2), so a count noted at a take no longer
 * matches after the return.
 */
#include "ui/audio/shared_audio_pool.h"

#include "platform/object/component_registry.h"

int64_t SharedAudioPool::_globalSerialNumber = 0;

void SharedAudioPool::RegisterType() {
  engine::PooledObject::RegisterType();
  engine::AudioObject::RegisterType();
  NOX_COMPONENT(SharedAudioPool, "SharedAudioPool", engine::Behaviour);
}

engine::SceneObject* SharedAudioPool::GetPooledInstance(const engine::SceneObject* audioPrefab,
                                                        std::optional<glm::vec3> position,
                                                        std::optional<glm::quat> rotation, bool activate,
                                                        engine::Transform* parent) {
  engine::PooledObject* taken = nullptr;
  // Handles whose object was destroyed meanwhile read as null and are skipped; the loop ends at a
  // live one or an empty queue.
  while (!_pool.empty() && !taken) {
    taken = _pool.front().Get();
    _pool.pop_front();
  }
  if (!taken) {
    engine::PooledObject* made = _NewPooledInstance(audioPrefab, position, rotation, activate, false);
    if (!made) return nullptr;
    made->transform()->SetParent(parent, true);
    return made->sceneObject();
  }
  engine::Transform* t = taken->transform();
  const engine::Transform* from = audioPrefab ? audioPrefab->transform() : nullptr;
  // A reused object still stands where its last use left it, so it is placed from the arguments,
  // else from the template.
  if (position) t->set_position(*position);
  else if (from) t->set_position(from->position());
  if (rotation) t->set_rotation(*rotation);
  else if (from) t->set_rotation(from->rotation());
  if (from) t->set_localScale(from->localScale());
  ++taken->usageCount;
  t->SetParent(parent, true);
  // Switched on last, when position, scale, parent and count are set.
  taken->sceneObject()->SetActive(activate);
  return taken->sceneObject();
}

engine::PooledObject* SharedAudioPool::_NewPooledInstance(const engine::SceneObject* audioPrefab,
                                                          std::optional<glm::vec3> position,
                                                          std::optional<glm::quat> rotation, bool createActive,
                                                          bool addToPool) {
  if (!audioPrefab) return nullptr;
  engine::SceneObject* copy = engine::SceneObject::Instantiate(audioPrefab);
  if (!copy) return nullptr;
  copy->transform()->set_position(position.value_or(glm::vec3(0.0f)));
  copy->transform()->set_rotation(rotation.value_or(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
  copy->SetActive(false);
  engine::PooledObject* pooled = copy->GetOrAddComponent<engine::PooledObject>();
  copy->GetOrAddComponent<engine::AudioObject>();
  // Incremented before use: at 6 the next copy gets 7, and "Sfx" is renamed "Sfx7".
  pooled->serialNumber = ++_globalSerialNumber;
  copy->set_name(copy->name() + std::to_string(pooled->serialNumber));
  // The use is counted once on either path: PutInPool does it for a queued copy, the else branch
  // for one handed out.
  if (addToPool) {
    PutInPool(pooled);
  } else {
    ++pooled->usageCount;
    if (createActive) copy->SetActive(true);
  }
  return pooled;
}

engine::PooledObject* SharedAudioPool::PreloadInstance(const engine::SceneObject* audioPrefab, bool preloadActive) {
  return _NewPooledInstance(audioPrefab, std::nullopt, std::nullopt, preloadActive, true);
}

void SharedAudioPool::PutInPool(engine::PooledObject* pooled) {
  if (!pooled) return;
  // Past the limit the object is destroyed, not queued, so callers must not use it after this
  // call.
  if (GetObjectCount() > MaxPoolSize) {
    engine::Object::Destroy(pooled->sceneObject());
    return;
  }
  ++pooled->usageCount;
  pooled->transform()->SetParent(transform(), true);
  pooled->sceneObject()->SetActive(false);
  _pool.emplace_back(pooled);
}
