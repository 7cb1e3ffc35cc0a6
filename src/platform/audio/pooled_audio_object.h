// The audio package's pooled objects: the pool marker with its serial number
// and usage count, the audio object that plays one sub-item, and the pooled
// reference that forgets its object once the pool has handed it out again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object/behaviour.h"
#include "platform/object/object.h"

namespace engine {

class PooledObject : public Behaviour {
 public:
  static void RegisterType();
  int64_t serialNumber = 0;
  int32_t usageCount = 0;
};

class AudioObject : public Behaviour {
 public:
  static void RegisterType();
  std::string clipName;
  float volume = 1.0f;
  float delay = 0.0f;
  float startTime = 0.0f;
  bool IsPlaying() const { return playing_; }
  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }

 private:
  bool playing_ = false;
};

class PooledAudioReference : public Object {
 public:
  PooledAudioReference(PooledObject* pooled, AudioObject* audio)
      : pooled_(pooled), audio_(audio), usage_(pooled ? pooled->usageCount : 0) {}
  // The audio object while the pool has not taken it back since; else null.
  AudioObject* Get();

 private:
  Handle<PooledObject> pooled_;
  Handle<AudioObject> audio_;
  int32_t usage_;
};

}  // namespace engine
