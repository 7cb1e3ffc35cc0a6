// The one pool of audio objects for every template: idle objects wait
// inactive under the pool's object, first released first handed out.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/audio/pooled_audio_object.h"
#include "platform/object/scene_object.h"

// Declares a pool that keeps its idle objects in one queue of handles, whatever prefab they came
// from, so a request has to be matched against mixed entries. Position and rotation are optional
// arguments, so a caller can leave either out.
class SharedAudioPool : public engine::Behaviour {
 public:
  static void RegisterType();

  static int64_t _globalSerialNumber;
  int32_t MaxPoolSize = 30;

  engine::SceneObject* GetPooledInstance(const engine::SceneObject* audioPrefab, std::optional<glm::vec3> position,
                                         std::optional<glm::quat> rotation, bool activate, engine::Transform* parent);
  engine::PooledObject* _NewPooledInstance(const engine::SceneObject* audioPrefab, std::optional<glm::vec3> position,
                                           std::optional<glm::quat> rotation, bool createActive, bool addToPool);
  engine::PooledObject* PreloadInstance(const engine::SceneObject* audioPrefab, bool preloadActive);
  void PutInPool(engine::PooledObject* pooled);
  // Counts queue entries, not live objects: a handle whose object has been destroyed counts until
  // its entry is removed.
  int GetObjectCount() const { return static_cast<int>(_pool.size()); }

 private:
  std::deque<engine::Handle<engine::PooledObject>> _pool;
};
