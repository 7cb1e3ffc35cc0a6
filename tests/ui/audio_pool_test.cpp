/*
 * Exercises the shared pool of audio objects and the controller that plays sounds through it. The
 * first group hands out and releases objects directly; the second plays items by name and watches
 * which pooled object carries each call. Pool, callbacks and template path are static, so the
 * fixtures clear them around every test. Handles are used wherever an object may die, since they
 * read as null afterwards.
 */
#include <gtest/gtest.h>

#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "ui/audio/audio_controller.h"
#include "ui/audio/audio_object_pool_controller.h"

namespace {

class AudioPoolTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AudioController::RegisterType();
    AudioObjectPoolController::DestroyObjectPool();
    prefab = Make("Voice");
    prefab->AddComponent<engine::PooledObject>();
    prefab->AddComponent<engine::AudioObject>();
    // A scale other than the default shows that handed-out objects take theirs from the template.
    prefab->transform()->set_localScale({2.0f, 2.0f, 2.0f});
  }
  // The callbacks are static and some capture a test's locals by reference, so they must be
  // cleared before the next test. The pool goes before the base fixture resets the engine.
  void TearDown() override {
    AudioObjectPoolController::DestroyObjectPool();
    AudioController::LoadAudioClipCallback = nullptr;
    AudioController::LoadAudioObjectPrefabCallback = nullptr;
    AudioController::AudioObjectPrefabPath.clear();
    EngineTest::TearDown();
  }
  engine::SceneObject* prefab = nullptr;
};

// Pins the exact limit: with MaxPoolSize at 30 the pool still accepts a 31st idle object, and the
// 32nd release destroys its object instead.
TEST_F(AudioPoolTest, ReleasingThirtyTwoKeepsThirtyOneAndDestroysTheLast) {
  std::vector<engine::SceneObject*> out;
  for (int i = 0; i < 32; ++i) out.push_back(AudioObjectPoolController::Instantiate(prefab, nullptr));
  SharedAudioPool* pool = AudioObjectPoolController::GetAudioObjectPool();
  EXPECT_EQ(pool->MaxPoolSize, 30);
  EXPECT_EQ(pool->sceneObject()->name(), "Sfx_AudioObjectPool");
  EXPECT_TRUE(pool->sceneObject()->surviveSceneLoad());
  // Taken before the release, because the raw pointer cannot be used once the object is destroyed.
  engine::Handle<engine::SceneObject> last = out.back();
  for (engine::SceneObject* o : out) AudioObjectPoolController::Release(o);
  EXPECT_EQ(pool->GetObjectCount(), 31);
  // The tick lets the pending destruction happen before the handle is read.
  engine::Engine::Tick(0.016f);
  EXPECT_EQ(last.Get(), nullptr);
  EXPECT_FALSE(out.front()->activeSelf());
  EXPECT_EQ(out.front()->transform()->parent(), pool->transform());
}

// Objects come back in release order: a was released first, so it is handed out first, then b.
TEST_F(AudioPoolTest, HandOutReusesTheOldestIdleObjectWithTheTemplatesPlacement) {
  engine::SceneObject* parent = Make("parent");
  engine::SceneObject* a = AudioObjectPoolController::Instantiate(prefab, nullptr);
  EXPECT_EQ(a->transform()->position(), glm::vec3(0.0f));
  engine::SceneObject* b = AudioObjectPoolController::Instantiate(prefab, nullptr);
  EXPECT_NE(a->name(), b->name());  // serial numbers in the names
  AudioObjectPoolController::Release(a);
  AudioObjectPoolController::Release(b);
  // Moving the template after both objects were made proves that placement is read at hand-out,
  // not at creation.
  prefab->transform()->set_position({1.0f, 2.0f, 3.0f});
  engine::SceneObject* again = AudioObjectPoolController::Instantiate(prefab, parent->transform());
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->transform()->parent(), parent->transform());
  EXPECT_EQ(again->transform()->position(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(again->transform()->localScale(), glm::vec3(2.0f));
  // This overload takes the position from its argument rather than from the template, which still
  // stands at 1, 2, 3.
  EXPECT_EQ(AudioObjectPoolController::Instantiate(prefab, {5.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0), nullptr), b);
  EXPECT_EQ(b->transform()->position(), glm::vec3(5.0f, 0.0f, 0.0f));
}

TEST_F(AudioPoolTest, DestroyedIdleObjectsAreSkippedAndStrangersDestroyed) {
  engine::SceneObject* a = AudioObjectPoolController::Instantiate(prefab, nullptr);
  engine::SceneObject* b = AudioObjectPoolController::Instantiate(prefab, nullptr);
  AudioObjectPoolController::Release(a);
  AudioObjectPoolController::Release(b);
  // Destroys a while it is idle in the pool, leaving a dead entry ahead of b that the next
  // hand-out must pass over.
  engine::Object::DestroyImmediate(a);
  EXPECT_EQ(AudioObjectPoolController::Instantiate(prefab, nullptr), b);

  // A stranger was never handed out by the pool; releasing it destroys it. Releasing null must
  // simply do no harm.
  engine::Handle<engine::SceneObject> stranger = Make("stranger");
  AudioObjectPoolController::Release(stranger.Get());
  AudioObjectPoolController::Release(nullptr);
  engine::Engine::Tick(0.016f);
  EXPECT_EQ(stranger.Get(), nullptr);
}

// The number given to Preload is a target for all idle objects together, not an amount per
// template. Three of one template count towards the five asked for another, so two are added;
// asking for two then changes nothing.
TEST_F(AudioPoolTest, PreloadCountsIdleObjectsOfAnyTemplate) {
  engine::SceneObject* other = Make("Other");
  AudioObjectPoolController::Preload(other, 3);
  SharedAudioPool* pool = AudioObjectPoolController::GetAudioObjectPool();
  EXPECT_EQ(pool->GetObjectCount(), 3);
  AudioObjectPoolController::Preload(prefab, 5);
  EXPECT_EQ(pool->GetObjectCount(), 5);
  AudioObjectPoolController::Preload(prefab, 2);
  EXPECT_EQ(pool->GetObjectCount(), 5);
}

// Destroying the pool is not final: the next request builds an empty one. The tick completes the
// destruction so that the first handle can be seen to clear.
TEST_F(AudioPoolTest, DestroyObjectPoolThenUseMakesANewPool) {
  engine::Handle<SharedAudioPool> first = AudioObjectPoolController::GetAudioObjectPool();
  AudioObjectPoolController::DestroyObjectPool();
  engine::Engine::Tick(0.016f);
  EXPECT_EQ(first.Get(), nullptr);
  SharedAudioPool* second = AudioObjectPoolController::GetAudioObjectPool();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetObjectCount(), 0);
}

class AudioControllerTest : public AudioPoolTest {
 protected:
  void SetUp() override {
    AudioPoolTest::SetUp();
    holder = Make("AudioController");
    // The holder is inactive while the component is added and filled, so the controller wakes only
    // at the final SetActive, with its template and categories in place.
    holder->SetActive(false);
    controller = holder->AddComponent<AudioController>();
    controller->AudioObjectPrefab = prefab;
    // "coin" appears in both categories: under SFX it names a path to load, under UI a clip. The
    // tests for loading and for category lookup depend on this.
    engine::AudioCategory sfx{"SFX", {{"shot", {{"shot.wav", ""}}}, {"coin", {{"", "audio/coin.wav"}}}}, {}};
    engine::AudioCategory ui{"UI", {{"coin", {{"coin.wav", ""}}}}, {}};
    controller->AudioCategories = {sfx, ui};
    holder->SetActive(true);
  }
  engine::SceneObject* holder = nullptr;
  AudioController* controller = nullptr;
};

// A pooled reference belongs to one play call, not to the object. Once that call ends it must stay
// null, even when the same object is playing again for a later call; otherwise an old holder could
// control somebody else's sound.
TEST_F(AudioControllerTest, PooledReferenceForgetsTheObjectOnceTheCallIsOver) {
  // Waking the controller has already put one idle object in the pool, which the first play can
  // use.
  EXPECT_EQ(AudioObjectPoolController::GetAudioObjectPool()->GetObjectCount(), 1);  // preloaded at wake
  auto first = AudioController::PlayWithPool("shot", nullptr, 0.5f);
  ASSERT_NE(first, nullptr);
  engine::AudioObject* audio = first->Get();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->IsPlaying());
  EXPECT_FLOAT_EQ(audio->volume, 0.5f);
  AudioController::DestroyAudioObject(audio);
  EXPECT_EQ(first->Get(), nullptr);
  auto second = AudioController::PlayWithPool("shot", nullptr, 1.0f);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Get(), audio);  // the same object, handed out again
  EXPECT_EQ(first->Get(), nullptr);
  EXPECT_EQ(AudioController::PlayWithPool("missing", nullptr, 1.0f), nullptr);
}

// Starting a second track on the music channel ends the first, seen by the first reference going
// null.
TEST_F(AudioControllerTest, MusicChannelEndsThePreviousTrack) {
  auto a = AudioController::PlayMusicWithPool("shot", nullptr);
  auto b = AudioController::PlayMusicWithPool("shot", nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->Get(), nullptr);
  EXPECT_NE(b->Get(), nullptr);
}

// A failed load is not remembered, but a successful one is: plays one and two ask and return null,
// the third asks and succeeds, and the fourth asks no more, leaving the count at 3.
TEST_F(AudioControllerTest, ClipByPathIsAskedOnEveryPlayUntilItLoads) {
  int asks = 0;
  AudioController::LoadAudioClipCallback = [&](const std::string& path) -> std::optional<std::string> {
    ++asks;
    EXPECT_EQ(path, "audio/coin.wav");
    if (asks < 3) return std::nullopt;
    return "coin";
  };
  EXPECT_EQ(AudioController::PlayWithPool("coin", nullptr, 1.0f), nullptr);
  EXPECT_EQ(AudioController::PlayWithPool("coin", nullptr, 1.0f), nullptr);
  auto played = AudioController::PlayWithPool("coin", nullptr, 1.0f);
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->Get()->clipName, "coin");
  AudioController::PlayWithPool("coin", nullptr, 1.0f);
  EXPECT_EQ(asks, 3);
}

TEST_F(AudioControllerTest, TemplateByPathAndMissingTemplate) {
  // With no template and no path to load one from, a play returns null and logs a single error.
  controller->AudioObjectPrefab = {};
  testing_support::ConsoleCapture console;
  EXPECT_EQ(AudioController::PlayWithPool("shot", nullptr, 1.0f), nullptr);
  EXPECT_EQ(console.Count(engine::LogType::Error, "AudioController PlayAudioSubItem audioPrefab is null!"), 1);

  AudioController::AudioObjectPrefabPath = "audio/object.prefab";
  AudioController::LoadAudioObjectPrefabCallback = [&](const std::string&) { return prefab; };
  auto played = AudioController::PlayWithPool("shot", nullptr, 1.0f);
  ASSERT_NE(played, nullptr);
  ASSERT_NE(controller->AudioObjectPrefab.Get(), nullptr);
  // The loaded template is kept on the controller, renamed and placed under its object.
  EXPECT_EQ(controller->AudioObjectPrefab->name(), "BaseAudioObject");
  EXPECT_EQ(controller->AudioObjectPrefab->transform()->parent(), holder->transform());

  AudioController::LoadAudioObjectPrefabCallback = [](const std::string&) -> engine::SceneObject* {
    throw std::runtime_error("no such asset");
  };
  // A loader that throws must not let the exception out; it becomes one warning naming the path.
  // The load is attempted although a template is already set.
  controller->_LoadAudioObjectPrefab(true);
  EXPECT_EQ(console.Count(engine::LogType::Warning,
                          "AudioController _LoadAudioObjectPrefab, load audio/object.prefab error."),
            1);
}

TEST_F(AudioControllerTest, CategoriesHoldingAnItem) {
  // Names come back in the order of AudioCategories.
  EXPECT_EQ(controller->GetCategoriesNameWithAudioId("coin"), (std::vector<std::string>{"SFX", "UI"}));
  EXPECT_EQ(controller->GetCategoriesNameWithAudioId("shot"), std::vector<std::string>{"SFX"});
  EXPECT_TRUE(controller->GetCategoriesNameWithAudioId("nothing").empty());
  EXPECT_TRUE(controller->GetCategoriesNameWithAudioId("").empty());
}

}  // namespace
