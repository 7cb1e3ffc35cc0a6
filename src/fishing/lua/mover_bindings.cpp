// The path records stay native: scripts pass file names to the movers and
// never hold a record. Vectors the scripts hand in or get back are tables
// with x, y and z; a missing component reads 0.
#include "fishing/lua/mover_bindings.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fishing/mover/fishing_3d_runtime.h"
#include "fishing/mover/fishing_runtime.h"
#include "fishing/path/catmull_rom.h"
#include "platform/lua/lua_bind.h"

namespace {

using LuaVector = std::map<std::string, float>;
using engine::lua::Defaults;

// Keys other than x, y and z are ignored without an error. A script table {x = 1, z = 3} becomes
// (1, 0, 3).
glm::vec3 FromLua(const LuaVector& v) {
  auto at = [&v](const char* key) {
    // The lookup uses find because the map is const and operator[] would have to insert the
    // missing key.
    const auto it = v.find(key);
    return it == v.end() ? 0.0f : it->second;
  };
  return {at("x"), at("y"), at("z")};
}

LuaVector ToScript(const glm::vec3& v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

// Gathers the loose script arguments into the options that the movers' Create functions take.
FishPathOptions Options(bool isLockRotation, const std::optional<LuaVector>& offset, bool xReverse, bool yReverse,
                        std::string autoFix, bool noFlip, float ratio) {
  FishPathOptions o;
  o.isLockRotation = isLockRotation;
  // Without an offset the option stays empty, and FishMoverBase::Build then leaves the points
  // where they are.
  if (offset) o.offset = FromLua(*offset);
  o.xReverse = xReverse;
  o.yReverse = yReverse;
  o.autoFix = std::move(autoFix);
  o.noFlip = noFlip;
  o.ratio = ratio;
  return o;
}

// The operations every mover offers the scripts.
template <class Mover>
void BindCommon(engine::lua::ClassBinder<Mover>& b) {
  // FishMoverBase is bound without members of its own, so these operations have to be added to
  // each concrete mover's binder.
  b.Method("SetDuration", &Mover::SetDuration)
      .Method("Pause", &Mover::Pause)
      .Method("Resume", &Mover::Resume)
      .Method("SetSpeed", &Mover::SetSpeed)
      .Method("RegisterEvent",
              [](Mover& self, const std::string& tag, std::function<void(std::string)> action) {
                // A null action is still stored under its tag, and DoEvent skips empty callbacks,
                // so this silences the tag.
                if (!action) return self.RegisterEvent(tag, nullptr);
                self.RegisterEvent(tag, [action = std::move(action)](const std::string& param) { action(param); });
              })
      .Method("UnRegisterEvent", &Mover::UnRegisterEvent)
      .Method("Kill", &Mover::Kill);
}

// Create(root, fileName, isLockRotation, _offset, xReverse, yReverse,
// autoFix, noFlip, ratio) of the two 2D movers.
template <class Mover>
void BindCreate2D(engine::lua::ClassBinder<Mover>& b) {
  // The defaults cover the last seven parameters, so Create(root, fileName) is enough: free
  // rotation, no offset, no mirroring, no autoFix and a ratio of 1.
  b.Static(
      "Create",
      [](engine::SceneObject* root, const std::string& fileName, bool isLockRotation, std::optional<LuaVector> offset,
         bool xReverse, bool yReverse, std::string autoFix, bool noFlip, float ratio) {
        return Mover::Create(root, fileName,
                             Options(isLockRotation, offset, xReverse, yReverse, std::move(autoFix), noFlip, ratio));
      },
      Defaults(false, std::optional<LuaVector>{}, false, false, std::string(), false, 1.0f));
}

void BindPathSamplers() {
  using engine::lua::Bind;
  // Converts script tables to native points, samples them and converts the result back, with one
  // inner list per segment.
  auto split = [](CatmullRom& self, std::optional<std::vector<LuaVector>> wayPoints, int amountRadio) {
    std::vector<glm::vec3> points;
    // A missing list is kept apart from an empty one: the sampler gets a null pointer for the
    // first and an empty vector for the second.
    if (wayPoints) {
      points.reserve(wayPoints->size());
      for (const LuaVector& p : *wayPoints) points.push_back(FromLua(p));
    }
    const auto& nodes = self.SplitWayPoints(wayPoints ? &points : nullptr, amountRadio);
    // The samples are copied into fresh tables, so the script's result does not depend on the
    // sampler's nodes.
    std::vector<std::vector<LuaVector>> out;
    out.reserve(nodes.size());
    for (const auto& list : nodes) {
      auto& segment = out.emplace_back();
      segment.reserve(list.size());
      for (const glm::vec3& p : list) segment.push_back(ToScript(p));
    }
    return out;
  };
  // Unlike the movers, which scripts get from Create, a sampler is constructed by the script
  // itself.
  Bind<CatmullRom>("CatmullRom").Constructor<>().Method("SplitWayPoints", split);
  // SplitWayPoints comes from the base binding, whose lambda takes a CatmullRom reference and so
  // accepts this type too.
  Bind<CatmullRom3D>("CatmullRom3D").Base<CatmullRom>().Constructor<>();
}

}  // namespace

void BindFishMovers() {
  using engine::lua::Bind;
  Bind<FishMoverBase>("FishMoverBase").Base<engine::Behaviour>();

  auto runtime = Bind<FishingRuntime>("FishingRuntime").Base<FishMoverBase>();
  // Missing text is read as an empty string, for which ConvertStringToFloat returns no list rather
  // than an empty one.
  runtime.Static("Warmup", &FishingRuntime::Warmup)
      .Static("ConvertStringToFloat",
              [](std::optional<std::string> text) { return FishingRuntime::ConvertStringToFloat(text.value_or("")); });
  BindCreate2D(runtime);
  BindCommon(runtime);

  auto ex = Bind<FishingRuntimeEx>("FishingRuntimeEx").Base<FishMoverBase>();
  BindCreate2D(ex);
  BindCommon(ex);

  using R3 = Fishing3DRuntime;
  auto three = Bind<R3>("Fishing3DRuntime").Base<FishMoverBase>();
  // Here seed and timeInLine are the fifth and sixth script arguments, ahead of xReverse, although
  // the native Create takes them after the options. A call written for a 2D mover therefore cannot
  // be reused unchanged once it passes more than four arguments.
  three.Static(
      "Create",
      [](engine::SceneObject* root, const std::string& fileName, bool isLockRotation, std::optional<LuaVector> offset,
         int32_t seed, float timeInLine, bool xReverse, bool yReverse, std::string autoFix, bool noFlip, float ratio) {
        return R3::Create(root, fileName,
                          Options(isLockRotation, offset, xReverse, yReverse, std::move(autoFix), noFlip, ratio), seed,
                          timeInLine);
      },
      Defaults(false, std::optional<LuaVector>{}, int32_t{0}, 0.0f, false, false, std::string(), false, 1.0f));
  BindCommon(three);
  // Of the three movers only this one lets scripts raise an event themselves.
  three.Method("DoEvent", [](R3& self, const std::string& tag, const std::string& param) { self.DoEvent(tag, param); })
      .Property("seed", &R3::seed)
      .Property("fishlineid", &R3::fishlineid)
      .Property("isFishRandom", &R3::isFishRandom)
      .Property("lifeTime", &R3::lifeTime)
      .Property("timeInLine", &R3::timeInLine)
      .Property("timeInUpdate", &R3::timeInUpdate)
      .Property("nub", &R3::nub)
      .Property("curPointIndex", &R3::curPointIndex)
      .Property("rotateSpeed", &R3::rotateSpeed)
      .Property("patrolRange", &R3::patrolRange);

  BindPathSamplers();
}
