// The scripts' view of PhysicUtil. Vectors cross as separate numbers (a
// rotation as x, y, z, w); each query answers whether it hit and then the hit
// record, a table {collider, distance, point = {x, y, z}} (nil on a miss).
// A script that casts every frame passes its record table last: the hit is
// written into it (and its point table), so the cast makes no new table.
#include "core/util/physic_util.h"
#include "core/util/util_bindings.h"
#include "platform/lua/lua_bind.h"
#include "platform/physics/collider.h"

namespace {

// The hit record as an out value; `table` is the stack slot of the script's
// own record table, 0 when it passed none.
struct ScriptHit {
  engine::RaycastHit hit;
  int table = 0;
};

}  // namespace

namespace engine::lua {

template <>
struct Stack<ScriptHit> {
  [[maybe_unused]] static constexpr const char* kName = "table";
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_istable(L, i); }
  static ScriptHit Get(lua_State* L, int i) { return {{}, lua_istable(L, i) ? lua_absindex(L, i) : 0}; }
  static void Push(lua_State* L, const ScriptHit& record) {
    if (!record.hit.collider) {
      lua_pushnil(L);
      return;
    }
    if (record.table > 0) {
      lua_pushvalue(L, record.table);
    } else {
      lua_createtable(L, 0, 3);
    }
    Stack<engine::Component*>::Push(L, record.hit.collider);
    lua_setfield(L, -2, "collider");
    lua_pushnumber(L, record.hit.distance);
    lua_setfield(L, -2, "distance");
    if (lua_getfield(L, -1, "point") != LUA_TTABLE) {
      lua_pop(L, 1);
      lua_createtable(L, 0, 3);
      lua_pushvalue(L, -1);
      lua_setfield(L, -3, "point");
    }
    const std::pair<const char*, float> axes[] = {
        {"x", record.hit.point.x}, {"y", record.hit.point.y}, {"z", record.hit.point.z}};
    for (const auto& [axis, value] : axes) {
      lua_pushnumber(L, value);
      lua_setfield(L, -2, axis);
    }
    lua_pop(L, 1);
  }
};

}  // namespace engine::lua

void BindPhysicUtilClasses() {
  using engine::QueryTriggerInteraction;
  using engine::lua::Defaults;
  engine::lua::BindEnum<QueryTriggerInteraction>("engine.QueryTriggerInteraction")
      .Value("UseGlobal", QueryTriggerInteraction::UseGlobal)
      .Value("Ignore", QueryTriggerInteraction::Ignore)
      .Value("Collide", QueryTriggerInteraction::Collide);
  const auto all = engine::Physics::kAllLayers;
  const auto global = QueryTriggerInteraction::UseGlobal;
  const float unbounded = engine::Physics::kMaxQueryDistance;
  engine::lua::Bind<PhysicUtil>("PhysicUtil")
      .Static(
          "Raycast",
          [](float ox, float oy, float oz, float dx, float dy, float dz, float maxDistance, int32_t layerMask,
             QueryTriggerInteraction triggers, ScriptHit& hitInfo) {
            return PhysicUtil::Raycast({ox, oy, oz}, {dx, dy, dz}, hitInfo.hit, maxDistance, layerMask, triggers);
          },
          Defaults(unbounded, all, global, ScriptHit{}))
      .Static(
          "Boxcast",
          [](float cx, float cy, float cz, float ex, float ey, float ez, float dx, float dy, float dz, float qx,
             float qy, float qz, float qw, float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers,
             ScriptHit& hitInfo) {
            return PhysicUtil::Boxcast({cx, cy, cz}, {ex, ey, ez}, {dx, dy, dz}, hitInfo.hit, glm::quat(qw, qx, qy, qz),
                                       maxDistance, layerMask, triggers);
          },
          Defaults(unbounded, all, global, ScriptHit{}))
      .Static(
          "Linecast",
          [](float sx, float sy, float sz, float ex, float ey, float ez, float maxDistance, int32_t layerMask,
             QueryTriggerInteraction triggers, ScriptHit& hitInfo) {
            return PhysicUtil::Linecast({sx, sy, sz}, {ex, ey, ez}, hitInfo.hit, maxDistance, layerMask, triggers);
          },
          Defaults(unbounded, all, global, ScriptHit{}));
}
