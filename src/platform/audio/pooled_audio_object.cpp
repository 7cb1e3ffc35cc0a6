/*
 * Registers the pooled audio components with the fields that can be set by name, and resolves
 * pooled references by usage count.
 */
#include "platform/audio/pooled_audio_object.h"

#include "platform/object/component_registry.h"

namespace engine {

void PooledObject::RegisterType() {
  NOX_COMPONENT(engine::PooledObject, "Audio.PooledObject", engine::Behaviour)
      .Field("serialNumber", &PooledObject::serialNumber)
      .Field("usageCount", &PooledObject::usageCount);
}

void AudioObject::RegisterType() {
  NOX_COMPONENT(engine::AudioObject, "Audio.AudioObject", engine::Behaviour).Field("volume", &AudioObject::volume);
}

// A reference taken at usage count 3 yields its object until the count differs. Both handles are
// then cleared, so it stays null even if the count returns to 3.
AudioObject* PooledAudioReference::Get() {
  PooledObject* pooled = pooled_.Get();
  if (!pooled || pooled->usageCount != usage_) {
    pooled_ = {};
    audio_ = {};
    return nullptr;
  }
  return audio_.Get();
}

}  // namespace engine
