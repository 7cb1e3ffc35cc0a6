/*
 * Forwards takes, returns and preloads to one shared pool. They reach it through
 * GetAudioObjectPool, which makes the pool when the handle is empty, so no setup call is needed
 * and work can go on after DestroyObjectPool.
 */
#include "ui/audio/audio_object_pool_controller.h"

engine::Handle<SharedAudioPool> AudioObjectPoolController::_audioObjectPool;
bool AudioObjectPoolController::_isInitedPool = false;

SharedAudioPool* AudioObjectPoolController::GetAudioObjectPool() {
  // A pool object destroyed behind our back (an engine reset) is made again.
  if (SharedAudioPool* pool = _audioObjectPool.Get()) return pool;
  // The type is registered ahead of the AddComponent that uses it.
  SharedAudioPool::RegisterType();
  engine::SceneObject* holder = engine::SceneObject::Create("Sfx_AudioObjectPool");
  holder->set_surviveSceneLoad(true);
  SharedAudioPool* pool = holder->AddComponent<SharedAudioPool>();
  pool->MaxPoolSize = 30;
  _audioObjectPool = pool;
  _isInitedPool = true;
  return pool;
}

engine::SceneObject* AudioObjectPoolController::Instantiate(const engine::SceneObject* audioPrefab,
                                                            engine::Transform* parent) {
  return GetAudioObjectPool()->GetPooledInstance(audioPrefab, std::nullopt, std::nullopt, true, parent);
}

engine::SceneObject* AudioObjectPoolController::Instantiate(const engine::SceneObject* audioPrefab,
                                                            const glm::vec3& position, const glm::quat& rotation,
                                                            engine::Transform* parent) {
  return GetAudioObjectPool()->GetPooledInstance(audioPrefab, position, rotation, true, parent);
}

void AudioObjectPoolController::Release(engine::SceneObject* obj) {
  if (!obj) return;
  engine::PooledObject* pooled = obj->GetComponent<engine::PooledObject>();
  // An object without PooledObject can't be queued, so it is destroyed instead; either way the
  // caller gives the object up.
  if (!pooled) {
    engine::Object::Destroy(obj);
    return;
  }
  GetAudioObjectPool()->PutInPool(pooled);
}

void AudioObjectPoolController::Preload(const engine::SceneObject* audioPrefab, int count) {
  if (!audioPrefab) return;
  SharedAudioPool* pool = GetAudioObjectPool();
  // Only the shortfall is made: count 3 with 1 already there makes 2. n is worked out once, so the
  // growing pool doesn't shorten the loop.
  for (int n = count - pool->GetObjectCount(); n > 0; --n) pool->PreloadInstance(audioPrefab, audioPrefab->activeSelf());
}

void AudioObjectPoolController::DestroyObjectPool() {
  if (SharedAudioPool* pool = _audioObjectPool.Get()) engine::Object::Destroy(pool->sceneObject());
  // Dropped at once, so the next call builds a fresh pool rather than using one being destroyed.
  _audioObjectPool = {};
  _isInitedPool = false;
}
