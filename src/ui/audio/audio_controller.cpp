/*
 * Plays audio items by name: the item is found in the categories, the clip of its first sub-item
 * is asked from the load hook when not yet known, and an object made from the template is taken
 * from the shared pool, set up and started. The first controller to wake becomes the instance the
 * static plays go through, and its Awake loads the template and preloads the pool.
 * DestroyAudioObject ends a play and hands the object back.
 */
#include "ui/audio/audio_controller.h"

#include <exception>

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "ui/audio/audio_object_pool_controller.h"

namespace {
engine::Handle<AudioController> g_instance;
}

std::function<std::optional<std::string>(const std::string&)> AudioController::LoadAudioClipCallback;
std::function<engine::SceneObject*(const std::string&)> AudioController::LoadAudioObjectPrefabCallback;
std::function<void(const std::string&)> AudioController::UnloadAudioClipCallback;
std::string AudioController::AudioObjectPrefabPath;
const std::string AudioController::AssetsResRootPath = "Assets/Res/";

void AudioController::RegisterType() {
  SharedAudioPool::RegisterType();
  NOX_COMPONENT(AudioController, "AudioController", engine::Behaviour)
      .Field("AudioCategories", &AudioController::AudioCategories)
      .Ref("AudioObjectPrefab", &AudioController::AudioObjectPrefab);
}

AudioController* AudioController::Instance() { return g_instance.Get(); }

void AudioController::Awake() {
  // A second controller leaves here while the first one lives: it doesn't become the instance and
  // loads nothing.
  if (g_instance.Get()) return;
  g_instance = this;
  // Forced, so a successful load replaces a template already set in the field; it comes before the
  // checks so that they preload the new one.
  _LoadAudioObjectPrefab(true);
  auto check = [](engine::SceneObject* prefab) {
    if (!prefab) return;
    if (!prefab->GetComponent<engine::PooledObject>()) {
      engine::Console::Warning("AudioController: the audio object template '" + prefab->name() +
                               "' has no pooled-object component; it will not be pooled");
      return;
    }
    AudioObjectPoolController::Preload(prefab, 1);
  };
  check(AudioObjectPrefab.Get());
  for (engine::AudioCategory& c : AudioCategories) check(c.AudioObjectPrefab.Get());
}

void AudioController::OnDestroy() {
  // Only the registered controller clears the handle, so destroying a second one leaves the first
  // in place.
  if (g_instance.Get() == this) g_instance = {};
}

// Without forceUpdate a template already there is kept. A missing path or hook, a null result or a
// std::exception leaves AudioObjectPrefab unchanged.
void AudioController::_LoadAudioObjectPrefab(bool forceUpdate) {
  if (AudioObjectPrefab.Get() && !forceUpdate) return;
  if (AudioObjectPrefabPath.empty() || !LoadAudioObjectPrefabCallback) return;
  try {
    engine::SceneObject* loaded = LoadAudioObjectPrefabCallback(AudioObjectPrefabPath);
    if (!loaded) return;
    engine::SceneObject* copy = engine::SceneObject::Instantiate(loaded, transform());
    copy->set_name("BaseAudioObject");
    AudioObjectPrefab = copy;
  } catch (const std::exception&) {
    engine::Console::Warning("AudioController _LoadAudioObjectPrefab, load " + AudioObjectPrefabPath + " error.");
  }
}

// The first exact match in category order wins. The pointer leads into AudioItems, so it holds
// only until those lists change.
engine::AudioItem* AudioController::FindItem(const std::string& audioID) {
  for (engine::AudioCategory& c : AudioCategories)
    for (engine::AudioItem& item : c.AudioItems)
      if (item.Name == audioID) return &item;
  return nullptr;
}

engine::AudioObject* AudioController::PlayAudioSubItem(engine::AudioSubItem& sub, engine::SceneObject* parentObj,
                                                       float volume, float delay, float startTime) {
  if (sub.clip.empty()) {
    if (!LoadAudioClipCallback) return nullptr;
    std::optional<std::string> clip = LoadAudioClipCallback(sub.ClipPath);
    // Nothing is stored on failure, so the next play asks the hook again; a success is kept in the
    // sub-item and spares later calls.
    if (!clip || clip->empty()) return nullptr;
    sub.clip = *clip;
  }
  if (!AudioObjectPrefab.Get()) {
    engine::Console::Log("AudioController PlayAudioSubItem, need _LoadAudioObjectPrefab");
    // Gives a path or hook set after Awake a second chance to supply the template.
    _LoadAudioObjectPrefab(false);
  }
  engine::SceneObject* prefab = AudioObjectPrefab.Get();
  if (!prefab) {
    engine::Console::Error("AudioController PlayAudioSubItem audioPrefab is null! controller AudioObjectPrefab: ");
    return nullptr;
  }
  engine::Transform* parent = parentObj ? parentObj->transform() : nullptr;
  // With no parent the sound is placed at the controller's own position.
  const glm::vec3 at = parent ? parent->position() : transform()->position();
  engine::SceneObject* obj =
      AudioObjectPoolController::Instantiate(prefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
  engine::AudioObject* audio = obj ? obj->GetComponent<engine::AudioObject>() : nullptr;
  if (!audio) {
    engine::Console::Warning("Instantiate audioPrefab failed!");
    return nullptr;
  }
  // A reused object still carries the settings of its last play, so all four are written before
  // Play.
  audio->clipName = sub.clip;
  audio->volume = volume;
  audio->delay = delay;
  audio->startTime = startTime;
  audio->Play();
  return audio;
}

engine::AudioObject* AudioController::Play(const std::string& audioID, engine::SceneObject* parentObj, float volume,
                                           float delay, float startTime) {
  engine::AudioItem* item = FindItem(audioID);
  // An item with no sub-items is refused too, since front() on an empty vector is undefined.
  if (!item || item->subItems.empty()) {
    engine::Console::Warning("AudioController: no audio item '" + audioID + "' to play");
    return nullptr;
  }
  return PlayAudioSubItem(item->subItems.front(), parentObj, volume, delay, startTime);
}

engine::AudioObject* AudioController::PlayMusic(const std::string& audioID, engine::SceneObject* parentObj,
                                                float volume, float delay, float startTime) {
  // One music channel: the previous track ends when a new one starts.
  if (engine::AudioObject* previous = music_.Get()) DestroyAudioObject(previous);
  // The old track was ended before this lookup, so its object may be reused here, and an ID that
  // can't play leaves music_ null.
  engine::AudioObject* audio = Play(audioID, parentObj, volume, delay, startTime);
  music_ = audio;
  return audio;
}

// Null is ignored. Release may destroy the object, so callers should drop their pointer
// afterwards.
void AudioController::DestroyAudioObject(engine::AudioObject* audio) {
  if (!audio) return;
  if (audio->IsPlaying()) audio->Stop();
  audio->set_enabled(false);
  AudioObjectPoolController::Release(audio->sceneObject());
}

namespace {
std::unique_ptr<engine::PooledAudioReference> ReferenceTo(engine::AudioObject* audio) {
  if (!audio) return nullptr;
  return std::make_unique<engine::PooledAudioReference>(audio->sceneObject()->GetComponent<engine::PooledObject>(),
                                                        audio);
}
}  // namespace

std::unique_ptr<engine::PooledAudioReference> AudioController::PlayWithPool(const std::string& audioID,
                                                                            engine::SceneObject* parentObj,
                                                                            float volume, float delay,
                                                                            float startTime) {
  // With no live controller the static plays return null.
  AudioController* self = Instance();
  return self ? ReferenceTo(self->Play(audioID, parentObj, volume, delay, startTime)) : nullptr;
}

std::unique_ptr<engine::PooledAudioReference> AudioController::PlayMusicWithPool(const std::string& audioID,
                                                                                 engine::SceneObject* parentObj,
                                                                                 float volume, float delay,
                                                                                 float startTime) {
  AudioController* self = Instance();
  return self ? ReferenceTo(self->PlayMusic(audioID, parentObj, volume, delay, startTime)) : nullptr;
}

std::vector<std::string> AudioController::GetCategoriesNameWithAudioId(const std::string& audioId) {
  if (audioId.empty()) return {};
  // The member only serves as a buffer; the caller gets a copy that the next call doesn't touch.
  constantStringList.clear();
  for (const engine::AudioCategory& c : AudioCategories) {
    for (const engine::AudioItem& item : c.AudioItems) {
      if (item.Name != audioId) continue;
      constantStringList.push_back(c.Name);
      // One hit is enough: an ID listed twice in category A and once in B yields A, B.
      break;
    }
  }
  return constantStringList;
}
