// Small operations the scripts call many times a frame. Scene objects are
// entered once in a table of small integer ids so that a script keeps an
// integer instead of a wrapped object; coordinates cross as separate floats
// and numbers are written through one shared text builder. Main thread only.
//
// A gone object (null or destroyed) or an id at or above the table's count
// is quietly ignored: setters do nothing, getters answer zeros, false or
// null. A negative id is the caller's error (std::out_of_range).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/animator.h"
#include "platform/object/scene_object.h"
#include "platform/render/camera.h"

class LuaBehaviour;
class LuaBasicBehaviour;

class LuaUtil {
 public:
  // --- on object references ---
  static void SetText(engine::SceneObject* textObj, int64_t val);
  // Digit groups of three ("1,234,567") behind a prefix by `startType`:
  // 1 "+", 2 "-", 3 "x", any other none.
  static void SetTextWithComma(engine::SceneObject* textObj, int64_t val, int32_t startType);
  static void SetPos(engine::SceneObject* obj, float x, float y, float z);
  static void SetLocalPos(engine::SceneObject* obj, float x, float y, float z);
  static void SetScale(engine::SceneObject* obj, float x, float y, float z);
  // The first behaviour of that kind whose Name is `strName`, on the one
  // object `obj` resolves to (a transform, a scene object or a component's object).
  static LuaBehaviour* GetLuaBehaviourByName(engine::Object* obj, std::string_view strName);
  static LuaBasicBehaviour* GetLuaBasicBehaviour(engine::Object* obj, std::string_view strName);
  // Shifts the drawing order of every canvas and particle renderer under
  // `obj` (inactive ones included) by `iOrder`; root canvases draw through `camera`.
  static void SetFishEffectSortingOrder(engine::Camera* camera, engine::SceneObject* obj, int32_t iOrder);
  // Seconds of a clip of the animator's controller; serves the game "tamsk" only (else 0).
  static float GetAnimationTime(engine::Animator* anim, std::string_view strName);
  // Names every collider's object under `obj` (inactive ones included) by
  // `iNum` in the general number format, so that casts read it back as an id.
  static void SetBulletColliderName(engine::SceneObject* obj, float iNum);
  // The ids (collider names above 0) of every collider a box sweep touches,
  // once per collider, in the order the sweep reports them. The list is
  // shared and refilled by the next cast: copy it before casting again.
  static const std::vector<int32_t>& GetPhysicsBoxCastAllFish(const glm::vec3& center, const glm::vec3& halfExtents,
                                                              const glm::vec3& direction,
                                                              const glm::quat& orientation, float maxDistance,
                                                              int32_t layerMask);

  // --- on the object table ---
  static int32_t AddObjToList(engine::SceneObject* obj);
  static void ClearObjsId();
  static void SetPosById(int32_t id, float x, float y, float z);
  static void SetLocalPosById(int32_t id, float x, float y, float z);
  static void SetScaleById(int32_t id, float x, float y, float z);
  static void SetRotateById(int32_t id, float x, float y, float z);
  static void SetLocalRotateById(int32_t id, float x, float y, float z);
  static void SetTextById(int32_t id, int64_t val);
  static void SetTextWithCommaById(int32_t id, int64_t val, int32_t startType);
  static void GetPositionById(int32_t id, float& x, float& y, float& z);
  static void GetLocalPositionById(int32_t id, float& x, float& y, float& z);
  static void GetScaleById(int32_t id, float& x, float& y, float& z);
  static void GetRotationById(int32_t id, float& x, float& y, float& z);
  static void GetLocalRotationById(int32_t id, float& x, float& y, float& z);
  static void DestroyObj(int32_t id);
  static void DestroyImmediateObj(int32_t id);
  static engine::SceneObject* CloneObj(int32_t id);
  static void SetActiveObj(int32_t id, bool isActive);
  static bool IsActiveSelfObj(int32_t id);
  static bool IsLegal(int32_t id);
  static void SetParentObj(int32_t selfId, int32_t parentId, bool stayWorldPos);
  static void SetAsFirstSiblingObj(int32_t id);
  static void SetAsLastSiblingObj(int32_t id);
  static void SetSiblingIndexObj(int32_t id, int32_t index);

  // Writes the tween engine's playing tweens (their objects' paths, or the
  // names of their other targets) and the number of paused ones to the
  // engine console.
  static void GetRunningTweenInfo();

  // The table's size (the scripts only see ids).
  static int32_t ObjCount();

  // "Root/Child/<spath>": the names of the object's ancestors in front of `spath`.
  static std::string GetRealPath(const engine::SceneObject* obj, std::string spath);

 private:
  // The entry's object while it lives; null for an id at or above the count.
  static engine::SceneObject* At(int32_t id);

  static std::vector<engine::Handle<engine::SceneObject>>& mObjs();
  static std::vector<int32_t>& infolist();
};
