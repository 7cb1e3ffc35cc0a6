// The audio package's controller, the singleton the scripts call: plays items
// through the shared pool, loads clips and the audio-object template by asset
// path through hooks the scripts install, and answers pooled references.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_item.h"
#include "platform/audio/pooled_audio_object.h"
#include "platform/object/behaviour.h"

class AudioController : public engine::Behaviour {
 public:
  static void RegisterType();
  static AudioController* Instance();

  static std::function<std::optional<std::string>(const std::string&)> LoadAudioClipCallback;
  static std::function<engine::SceneObject*(const std::string&)> LoadAudioObjectPrefabCallback;
  static std::function<void(const std::string&)> UnloadAudioClipCallback;
  static std::string AudioObjectPrefabPath;
  static const std::string AssetsResRootPath;

  engine::Handle<engine::SceneObject> AudioObjectPrefab;
  std::vector<engine::AudioCategory> AudioCategories;

  static std::unique_ptr<engine::PooledAudioReference> PlayWithPool(const std::string& audioID,
                                                                    engine::SceneObject* parentObj, float volume,
                                                                    float delay = 0, float startTime = 0);
  static std::unique_ptr<engine::PooledAudioReference> PlayMusicWithPool(const std::string& audioID,
                                                                         engine::SceneObject* parentObj,
                                                                         float volume = 1, float delay = 0,
                                                                         float startTime = 0);

  // The package's plays; null when nothing could play.
  engine::AudioObject* Play(const std::string& audioID, engine::SceneObject* parentObj, float volume, float delay,
                            float startTime);
  engine::AudioObject* PlayMusic(const std::string& audioID, engine::SceneObject* parentObj, float volume,
                                 float delay, float startTime);
  // The package's end of play: stop and give the object back to the pool.
  static void DestroyAudioObject(engine::AudioObject* audio);

  std::vector<std::string> GetCategoriesNameWithAudioId(const std::string& audioId);
  void _LoadAudioObjectPrefab(bool forceUpdate);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::AudioObject* PlayAudioSubItem(engine::AudioSubItem& sub, engine::SceneObject* parentObj, float volume,
                                        float delay, float startTime);
  engine::AudioItem* FindItem(const std::string& audioID);

  engine::Handle<engine::AudioObject> music_;
  std::vector<std::string> constantStringList;
};
