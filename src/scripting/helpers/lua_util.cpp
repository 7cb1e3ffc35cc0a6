/*
 * Carries out the scripts' small scene operations, either on an object reference or on an id that
 * At resolves to one. Most by-id functions are thin: they resolve the id and then use the
 * reference version or the object's transform, relying on null being ignored. An id is an index
 * into the handle table, so it stays valid until ClearObjsId empties the table. Bullet names and
 * box casts form a pair: SetBulletColliderName writes a number as the object's name, and the cast
 * parses it back. The table, the cast's id list and the text builder are shared state without
 * locks.
 */
#include "scripting/helpers/lua_util.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "core/config/env_helper.h"
#include "core/util/qstring.h"
#include "core/util/scene_object_extend.h"
#include "core/util/util.h"
#include "platform/console/console.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "scripting/behaviour/lua_basic_behaviour.h"
#include "scripting/behaviour/lua_behaviour.h"
#include "ui/helper/ui_helper.h"

namespace {

// The digits of |val|, through the unsigned magnitude: the most negative
// value has no positive twin.
void AppendMagnitude(std::string& out, int64_t val) {
  // Unsigned arithmetic wraps instead of overflowing. For -5 the cast gives 2^64 - 5, and 0 minus
  // that is 5; the lowest int64_t gives 2^63, which only the unsigned type can hold.
  engine::AppendDecimal(out, val < 0 ? 0 - static_cast<uint64_t>(val) : static_cast<uint64_t>(val));
}

// Writes `val` with digit groups and the prefix into `out` (cleared first).
void WriteGrouped(std::string& out, int64_t val, int32_t startType) {
  out.clear();
  switch (startType) {
    case 1: out += '+'; break;
    case 2: out += '-'; break;
    case 3: out += 'x'; break;
    default: break;
  }
  // The value's own sign follows the prefix, so -5 with startType 3 reads "x-5".
  if (val < 0) out += '-';
  // Marks the first digit, so that the prefix and sign are not counted when the digits are
  // grouped.
  const std::size_t start = out.size();
  AppendMagnitude(out, val);
  const std::size_t digits = out.size() - start;
  // Commas go in from right to left, so an insertion never shifts the places still to be filled.
  // For 1234567, pos 7 inserts at digit offset 4 ("1234,567"), pos 4 at offset 1 ("1,234,567"),
  // and pos 1 ends the loop. The test is > 3 rather than >= 3 so that 123456 gets no leading
  // comma.
  for (std::size_t pos = digits; pos > 3; pos -= 3) out.insert(start + pos - 3, 1, ',');
}

// The caller has already ruled out a null object; an object without a Text component is left
// alone.
void Show(engine::SceneObject* textObj, const std::string& builder) {
  if (engine::Text* text = textObj->GetComponent<engine::Text>()) text->set_text(builder);
}

// Looks only at the components of the resolved object itself, not at its children, and returns the
// first match in component order. The dynamic_cast also accepts classes derived from B.
template <class B>
B* FindScript(engine::Object* obj, std::string_view strName) {
  engine::Transform* t = Orrin::UI::UIHelper::GetTransform(obj);
  if (!t) return nullptr;
  for (const auto& c : t->sceneObject()->components()) {
    auto* b = dynamic_cast<B*>(c.get());
    if (b && b->Name == strName) return b;
  }
  return nullptr;
}

// A collider's object name as a whole signed decimal, white space and one
// sign allowed around it; none for any other text.
std::optional<int32_t> ParseId(std::string_view s) {
  // The range from tab to carriage return covers the control characters that count as white space,
  // without depending on the locale.
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  // std::from_chars accepts a minus but no plus, so a leading plus is dropped here. In "+-5" it is
  // kept, which makes the parse fail instead of yielding -5.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first character it can't use, so the end must be checked as well:
  // "12a" parses 12 but leaves "a" and is refused. A number beyond int32_t, such as 2147483648, is
  // refused through the error code.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<int32_t>& LuaUtil::infolist() {
  static std::vector<int32_t> list;
  return list;
}

void LuaUtil::SetBulletColliderName(engine::SceneObject* obj, float iNum) {
  if (!obj) return;
  std::string name;
  engine::AppendFloat(name, iNum, "G");
  for (engine::Collider* c : obj->GetComponentsInChildren<engine::Collider>(true)) c->sceneObject()->set_name(name);
}

const std::vector<int32_t>& LuaUtil::GetPhysicsBoxCastAllFish(const glm::vec3& center, const glm::vec3& halfExtents,
                                                              const glm::vec3& direction,
                                                              const glm::quat& orientation, float maxDistance,
                                                              int32_t layerMask) {
  // Kept across casts so that a frame of casts reuses its storage.
  static std::vector<engine::RaycastHit> hits;
  std::vector<int32_t>& ids = infolist();
  // Emptied before the cast, so a sweep that hits nothing returns an empty list and not the
  // previous ids.
  ids.clear();
  engine::Physics::BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, hits);
  for (const engine::RaycastHit& hit : hits) {
    const std::optional<int32_t> id = ParseId(hit.collider->sceneObject()->name());
    // Names that are no number, and numbers of 0 or below, are skipped. Ids are not made unique:
    // two hits on colliders named "7" give 7 twice.
    if (id && *id > 0) ids.push_back(*id);
  }
  return ids;
}

// The position in this vector is the id. Entries are handles, so a destroyed object reads as null
// while its slot stays and the other ids keep their meaning.
std::vector<engine::Handle<engine::SceneObject>>& LuaUtil::mObjs() {
  static std::vector<engine::Handle<engine::SceneObject>> objs;
  return objs;
}

engine::SceneObject* LuaUtil::At(int32_t id) {
  // Must come before the cast to size_t, which would turn -1 into a huge index and make it look
  // like an id merely past the end.
  if (id < 0) throw std::out_of_range("LuaUtil: object id " + std::to_string(id) + " is negative");
  const auto& objs = mObjs();
  return static_cast<std::size_t>(id) < objs.size() ? objs[static_cast<std::size_t>(id)].Get() : nullptr;
}

void LuaUtil::SetText(engine::SceneObject* textObj, int64_t val) {
  if (!textObj) return;
  // The builder is shared with other code, so it is cleared before use and its text shown before
  // anything else can write to it.
  std::string& sb = QString::GetShareStringBuilder();
  sb.clear();
  if (val < 0) sb += '-';
  AppendMagnitude(sb, val);
  Show(textObj, sb);
}

void LuaUtil::SetTextWithComma(engine::SceneObject* textObj, int64_t val, int32_t startType) {
  if (!textObj) return;
  std::string& sb = QString::GetShareStringBuilder();
  WriteGrouped(sb, val, startType);
  Show(textObj, sb);
}

void LuaUtil::SetPos(engine::SceneObject* obj, float x, float y, float z) {
  if (obj) obj->transform()->set_position({x, y, z});
}
void LuaUtil::SetLocalPos(engine::SceneObject* obj, float x, float y, float z) {
  if (obj) obj->transform()->set_localPosition({x, y, z});
}
void LuaUtil::SetScale(engine::SceneObject* obj, float x, float y, float z) {
  if (obj) obj->transform()->set_localScale({x, y, z});
}

LuaBehaviour* LuaUtil::GetLuaBehaviourByName(engine::Object* obj, std::string_view strName) {
  return FindScript<LuaBehaviour>(obj, strName);
}
LuaBasicBehaviour* LuaUtil::GetLuaBasicBehaviour(engine::Object* obj, std::string_view strName) {
  return FindScript<LuaBasicBehaviour>(obj, strName);
}

void LuaUtil::SetFishEffectSortingOrder(engine::Camera* camera, engine::SceneObject* obj, int32_t iOrder) {
  if (!camera || !obj) return;
  for (engine::Canvas* canvas : obj->GetComponentsInChildren<engine::Canvas>(true)) {
    // A root canvas gets the camera, while a nested one is switched to its own sorting so that the
    // order set below applies to it.
    if (canvas->isRootCanvas()) {
      canvas->worldCamera = camera;
    } else {
      canvas->overrideSorting = true;
    }
    // The order is added, not set, which keeps the relative order inside the effect. Repeated
    // calls add up: two calls with 10 shift it by 20, and one with -20 brings it back.
    canvas->sortingOrder += iOrder;
  }
  for (engine::ParticleSystem* p : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    // Every effect the game builds has its renderer; one without is left as it is.
    if (engine::ParticleSystemRenderer* r = p->renderer()) r->sortingOrder += iOrder;
  }
}

float LuaUtil::GetAnimationTime(engine::Animator* anim, std::string_view strName) {
  if (!anim || !anim->runtimeAnimatorController || EnvHelper::GetGameName() != "tamsk") return 0.0f;
  const auto& clips = anim->runtimeAnimatorController->animationClips;
  // An empty name selects the controller's first clip.
  if (strName.empty()) return clips.empty() || !clips.front() ? 0.0f : clips.front()->length;
  for (const auto& clip : clips) {
    // The length is scaled by the playback speed: a 2 second clip at speed 2 gives 1.
    if (clip && clip->name() == strName) return clip->length / anim->speed;
  }
  return 0.0f;
}

// Adding an object twice gives the same id, found by a linear search that slows as the table
// grows. Null gives -1, which must not be passed on to the by-id functions because At throws for
// it.
int32_t LuaUtil::AddObjToList(engine::SceneObject* obj) {
  if (!obj) return -1;
  auto& objs = mObjs();
  for (std::size_t i = 0; i < objs.size(); ++i) {
    if (objs[i].Get() == obj) return static_cast<int32_t>(i);
  }
  objs.emplace_back(obj);
  return static_cast<int32_t>(objs.size() - 1);
}

// Drops the handles, not the objects. Numbering restarts at 0, so an id kept from before may later
// name a different object.
void LuaUtil::ClearObjsId() { mObjs().clear(); }
int32_t LuaUtil::ObjCount() { return static_cast<int32_t>(mObjs().size()); }

void LuaUtil::SetPosById(int32_t id, float x, float y, float z) { SetPos(At(id), x, y, z); }
void LuaUtil::SetLocalPosById(int32_t id, float x, float y, float z) { SetLocalPos(At(id), x, y, z); }
void LuaUtil::SetScaleById(int32_t id, float x, float y, float z) { SetScale(At(id), x, y, z); }
void LuaUtil::SetRotateById(int32_t id, float x, float y, float z) {
  // There is no reference version for rotations to ignore null, so the test stands here.
  if (engine::SceneObject* o = At(id)) o->transform()->set_eulerAngles({x, y, z});
}
void LuaUtil::SetLocalRotateById(int32_t id, float x, float y, float z) {
  if (engine::SceneObject* o = At(id)) o->transform()->set_localEulerAngles({x, y, z});
}
void LuaUtil::SetTextById(int32_t id, int64_t val) { SetText(At(id), val); }
void LuaUtil::SetTextWithCommaById(int32_t id, int64_t val, int32_t startType) {
  SetTextWithComma(At(id), val, startType);
}

namespace {
// Shared by the five getters, which differ only in the transform property `read` picks. A gone
// object gives zeros even for the scale.
template <class Read>
void ReadVector(engine::SceneObject* o, float& x, float& y, float& z, Read read) {
  const glm::vec3 v = o ? read(*o->transform()) : glm::vec3(0.0f);
  x = v.x;
  y = v.y;
  z = v.z;
}
}  // namespace

void LuaUtil::GetPositionById(int32_t id, float& x, float& y, float& z) {
  ReadVector(At(id), x, y, z, [](const engine::Transform& t) { return t.position(); });
}
void LuaUtil::GetLocalPositionById(int32_t id, float& x, float& y, float& z) {
  ReadVector(At(id), x, y, z, [](const engine::Transform& t) { return t.localPosition(); });
}
void LuaUtil::GetScaleById(int32_t id, float& x, float& y, float& z) {
  ReadVector(At(id), x, y, z, [](const engine::Transform& t) { return t.localScale(); });
}
void LuaUtil::GetRotationById(int32_t id, float& x, float& y, float& z) {
  ReadVector(At(id), x, y, z, [](const engine::Transform& t) { return t.eulerAngles(); });
}
void LuaUtil::GetLocalRotationById(int32_t id, float& x, float& y, float& z) {
  ReadVector(At(id), x, y, z, [](const engine::Transform& t) { return t.localEulerAngles(); });
}

// The table entry is not removed, since erasing it would shift every later id.
void LuaUtil::DestroyObj(int32_t id) {
  if (engine::SceneObject* o = At(id)) SceneObjectExtend::Destroy(*o);
}
void LuaUtil::DestroyImmediateObj(int32_t id) {
  if (engine::SceneObject* o = At(id)) SceneObjectExtend::DestroyImmediate(*o);
}
// The copy is returned as an object and is not entered in the table here; a script that wants an
// id for it calls AddObjToList.
engine::SceneObject* LuaUtil::CloneObj(int32_t id) {
  engine::SceneObject* o = At(id);
  return o ? SceneObjectExtend::Clone(*o) : nullptr;
}
void LuaUtil::SetActiveObj(int32_t id, bool isActive) {
  if (engine::SceneObject* o = At(id)) o->SetActive(isActive);
}
bool LuaUtil::IsActiveSelfObj(int32_t id) {
  engine::SceneObject* o = At(id);
  return o && o->activeSelf();
}
// A negative id throws here too instead of answering false.
bool LuaUtil::IsLegal(int32_t id) { return Util::is_legal(At(id)); }

void LuaUtil::SetParentObj(int32_t selfId, int32_t parentId, bool stayWorldPos) {
  engine::SceneObject* self = At(selfId);
  engine::SceneObject* parent = At(parentId);
  // Both objects must be alive; a gone parent leaves the object where it is and does not move it
  // to the root.
  if (self && parent) self->transform()->SetParent(parent->transform(), stayWorldPos);
}
void LuaUtil::SetAsFirstSiblingObj(int32_t id) {
  if (engine::SceneObject* o = At(id)) o->transform()->SetAsFirstSibling();
}
void LuaUtil::SetAsLastSiblingObj(int32_t id) {
  if (engine::SceneObject* o = At(id)) o->transform()->SetAsLastSibling();
}
void LuaUtil::SetSiblingIndexObj(int32_t id, int32_t index) {
  if (engine::SceneObject* o = At(id)) o->transform()->SetSiblingIndex(index);
}

void LuaUtil::GetRunningTweenInfo() {
  if (const auto playing = engine::TweenEngine::PlayingTargets()) {
    engine::Console::Log("Start Calculate Running Tween: " + std::to_string(playing->size()));
    int sequences = 0;
    for (const engine::ObjectRef& ref : *playing) {
      const engine::Object* target = ref.Get();
      // Scene objects are logged by path, other living targets are counted as sequences, and gone
      // ones appear only in the total. With 5 targets, of which 3 are scene objects, 1 is another
      // kind and 1 is gone, the log shows 5, four target lines and a sequence count of 1.
      if (const auto* object = dynamic_cast<const engine::SceneObject*>(target)) {
        engine::Console::Log("Running Tween.path = " + GetRealPath(object, object->name()));
      } else if (target) {
        ++sequences;
        engine::Console::Log("Running Sequence name= " + target->name());
      }
    }
    engine::Console::Log("End Calculate Running Tween, sequence Num: " + std::to_string(sequences));
  }
  if (const auto paused = engine::TweenEngine::PausedTweens())
    engine::Console::Log("Paused Tween: " + std::to_string(*paused));
}

// Walks up the parents, putting each name in front. For C under B under A with spath "C" it builds
// "B/C", then "A/B/C". The object's own name is not added, so the caller passes it in `spath`.
std::string LuaUtil::GetRealPath(const engine::SceneObject* obj, std::string spath) {
  if (!obj) return spath;
  for (const engine::Transform* t = obj->transform()->parent(); t; t = t->parent()) {
    spath.insert(0, t->sceneObject()->name() + "/");
  }
  return spath;
}
