// The scripts' view of the shared audio pool and of the audio controller's
// pooled plays and loading hooks. Vectors cross as tables {x, y, z} and
// rotations as {x, y, z, w} (a missing component reads 0, a missing w 1); nil
// is "none". A hook the scripts install is read back as the function they gave.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>

#include "platform/audio/pooled_audio_object.h"
#include "platform/lua/callable.h"
#include "platform/lua/lua_bind.h"
#include "platform/object/transform.h"
#include "ui/audio/audio_bindings.h"
#include "ui/audio/audio_controller.h"
#include "ui/audio/audio_object_pool_controller.h"
#include "ui/audio/shared_audio_pool.h"

namespace {

using engine::lua::Bind;
using engine::lua::Defaults;
using engine::lua::LuaFunction;
using engine::lua::detail::Owned;
using Components = std::map<std::string, float>;

float Component(const Components &v, const char *name, float missing = 0.0f) {
  const auto it = v.find(name);
  return it == v.end() ? missing : it->second;
}

// Keeps "none" apart from the origin: nil stays nullopt, while {x = 5} becomes (5, 0, 0) and an
// empty table (0, 0, 0).
std::optional<glm::vec3> Position(const std::optional<Components> &v) {
  if (!v) return std::nullopt;
  return glm::vec3(Component(*v, "x"), Component(*v, "y"), Component(*v, "z"));
}

std::optional<glm::quat> Rotation(const std::optional<Components> &v) {
  if (!v) return std::nullopt;
  // This constructor takes w first. An empty table gives w 1 and x, y, z 0, the identity, so a
  // script that names no component gets no turn.
  return glm::quat(Component(*v, "w", 1.0f), Component(*v, "x"), Component(*v, "y"), Component(*v, "z"));
}

using Reference = std::unique_ptr<engine::PooledAudioReference>;
// release() hands the reference over to Owned, so nothing on this side may free it afterwards;
// null stays null.
Owned<engine::PooledAudioReference> ToScript(Reference reference) { return {reference.release()}; }

// The script functions behind the three hooks, kept to be read back.
struct Hooks {
  LuaFunction loadClip;
  LuaFunction loadPrefab;
  LuaFunction unloadClip;
};
// A function-local static, so the one set of hooks is made on first use, whatever the order of
// static initialisation elsewhere. Setters write through the returned reference.
Hooks &ScriptHooks() {
  static Hooks hooks;
  return hooks;
}

void BindPool() {
  using P = AudioObjectPoolController;
  // The two Instantiate entries differ in their arguments: without position and rotation the pool
  // chooses the placement, otherwise both tables must be given.
  Bind<P>("AudioObjectPoolController")
      .Static("Instantiate",
              [](engine::SceneObject *prefab, engine::Transform *parent) { return P::Instantiate(prefab, parent); })
      .Static("Instantiate",
              [](engine::SceneObject *prefab, Components position, Components rotation, engine::Transform *parent) {
                // Both parameters are plain tables, so Position and Rotation get a filled optional
                // and the dereferences are valid.
                return P::Instantiate(prefab, *Position(position), *Rotation(rotation), parent);
              })
      .Static("Release", &P::Release)
      .Static("Preload", [](engine::SceneObject *prefab, int count) { P::Preload(prefab, count); })
      .Static("DestroyObjectPool", &P::DestroyObjectPool);

  using S = SharedAudioPool;
  Bind<S>("SharedAudioPool")
      .Base<engine::Behaviour>()
      .StaticField("_globalSerialNumber", &S::_globalSerialNumber)
      .Property("MaxPoolSize", &S::MaxPoolSize)
      .Method("GetPooledInstance",
              [](S &pool, engine::SceneObject *prefab, std::optional<Components> position,
                 std::optional<Components> rotation, bool activate, engine::Transform *parent) {
                // Here nil is allowed and reaches the pool as nullopt: a reused object then takes
                // the template's position or rotation, a new one the origin or the identity.
                return pool.GetPooledInstance(prefab, Position(position), Rotation(rotation), activate, parent);
              })
      .Method("_NewPooledInstance",
              [](S &pool, engine::SceneObject *prefab, std::optional<Components> position,
                 std::optional<Components> rotation, bool createActive, bool addToPool) {
                return pool._NewPooledInstance(prefab, Position(position), Rotation(rotation), createActive, addToPool);
              })
      .Method("PreloadInstance", &S::PreloadInstance)
      .Method("PutInPool", &S::PutInPool)
      .Method("GetObjectCount", &S::GetObjectCount);

  Bind<engine::PooledObject>("Audio.PooledObject")
      .Base<engine::Behaviour>()
      .Property("serialNumber", &engine::PooledObject::serialNumber)
      .Property("usageCount", &engine::PooledObject::usageCount);
  using A = engine::AudioObject;
  // IsPlaying is a method in C++ but is bound as a property, so scripts read it without a call.
  Bind<A>("Audio.AudioObject")
      .Base<engine::Behaviour>()
      .Property("clipName", &A::clipName)
      .Property("volume", &A::volume)
      .Property("delay", &A::delay)
      .Property("startTime", &A::startTime)
      .Property("IsPlaying", &A::IsPlaying)
      .Method("Play", &A::Play)
      .Method("Stop", &A::Stop);
  Bind<engine::PooledAudioReference>("Audio.PooledAudioReference").Method("Get", &engine::PooledAudioReference::Get);
}

void BindController() {
  using C = AudioController;
  Bind<C>("AudioController")
      .Base<engine::Behaviour>()
      .StaticProperty("Instance", [] { return C::Instance(); })
      .StaticProperty(
          "LoadAudioClipCallback", [] { return ScriptHooks().loadClip; },
          [](LuaFunction fn) {
            // The function is stored first so the getter answers it; the controller's hook holds a
            // separate copy and does the actual calls.
            ScriptHooks().loadClip = fn;
            // Cleared before the null test so that assigning nil uninstalls the hook; the
            // controller then sees an empty std::function and plays only clips already known.
            C::LoadAudioClipCallback = nullptr;
            if (fn.IsNull()) return;
            C::LoadAudioClipCallback = [fn](const std::string &path) {
              // Call wraps the result in an optional of its own, so value_or flattens the two
              // layers: no result and nil both end as nullopt, and the play returns null.
              return fn.Call<std::optional<std::string>>(path).value_or(std::nullopt);
            };
          })
      .StaticProperty(
          "LoadAudioObjectPrefabCallback", [] { return ScriptHooks().loadPrefab; },
          [](LuaFunction fn) {
            ScriptHooks().loadPrefab = fn;
            C::LoadAudioObjectPrefabCallback = nullptr;
            if (fn.IsNull()) return;
            C::LoadAudioObjectPrefabCallback = [fn](const std::string &path) {
              // No result becomes a null pointer, on which _LoadAudioObjectPrefab keeps the
              // template it has.
              return fn.Call<engine::SceneObject *>(path).value_or(nullptr);
            };
          })
      .StaticProperty(
          "UnloadAudioClipCallback", [] { return ScriptHooks().unloadClip; },
          [](LuaFunction fn) {
            ScriptHooks().unloadClip = fn;
            C::UnloadAudioClipCallback = nullptr;
            if (fn.IsNull()) return;
            C::UnloadAudioClipCallback = [fn](const std::string &path) { fn.Call(path); };
          })
      .StaticField("AudioObjectPrefabPath", &C::AudioObjectPrefabPath)
      .StaticField("AssetsResRootPath", &C::AssetsResRootPath)
      .Property(
          "AudioObjectPrefab", [](C &c) { return c.AudioObjectPrefab.Get(); },
          [](C &c, engine::SceneObject *prefab) { c.AudioObjectPrefab = prefab; })
      .Static(
          "PlayWithPool",
          [](const std::string &audioID, engine::SceneObject *parentObj, float volume, float delay, float startTime) {
            // The two defaults cover delay and startTime, so volume must be given: a call with
            // volume 0.5 alone plays at 0.5 with both others 0.
            return ToScript(C::PlayWithPool(audioID, parentObj, volume, delay, startTime));
          },
          Defaults(0.0f, 0.0f))
      .Static(
          "PlayMusicWithPool",
          [](const std::string &audioID, engine::SceneObject *parentObj, float volume, float delay, float startTime) {
            // Three defaults here, so volume may be left out too and is then 1.
            return ToScript(C::PlayMusicWithPool(audioID, parentObj, volume, delay, startTime));
          },
          Defaults(1.0f, 0.0f, 0.0f))
      .Static(
          "PlayMusicWithPool",
          [](const std::string &audioID, float volume, float delay, float startTime) {
            // The form without a parent passes null, and the sound is placed at the controller's
            // position.
            return ToScript(C::PlayMusicWithPool(audioID, nullptr, volume, delay, startTime));
          },
          Defaults(1.0f, 0.0f, 0.0f))
      .Method("GetCategoriesNameWithAudioId", &C::GetCategoriesNameWithAudioId)
      .Method("_LoadAudioObjectPrefab", &C::_LoadAudioObjectPrefab);
}

}  // namespace

void BindAudioClasses() {
  // The pool comes first, so the object and reference classes are bound before the controller
  // functions that hand them out.
  BindPool();
  BindController();
}
