/*
 * Publishes LuaUtil's static functions to the scripts as one Lua class, each under its C++ name.
 * All but the box cast are handed over as plain function pointers; the box cast goes through a
 * lambda that rebuilds its vectors and quaternion from separate floats. The quoted names are what
 * scripts call, so changing one breaks its callers even though the C++ still builds.
 */
#include "scripting/helpers/helper_bindings.h"

#include "platform/lua/lua_bind.h"
#include "scripting/behaviour/lua_basic_behaviour.h"
#include "scripting/behaviour/lua_behaviour.h"
#include "scripting/helpers/lua_util.h"

void BindLuaHelperClasses() {
  // The initialiser of a function-local static runs on the first call only, so calling the
  // function again registers nothing twice. If the initialiser throws, the static stays
  // uninitialised and the next call tries again.
  static const bool bound = [] {
    engine::lua::Bind<LuaUtil>("LuaUtil")
        .Static("SetText", &LuaUtil::SetText)
        .Static("SetTextWithComma", &LuaUtil::SetTextWithComma)
        .Static("SetPos", &LuaUtil::SetPos)
        .Static("SetLocalPos", &LuaUtil::SetLocalPos)
        .Static("SetScale", &LuaUtil::SetScale)
        .Static("GetLuaBehaviourByName", &LuaUtil::GetLuaBehaviourByName)
        .Static("GetLuaBasicBehaviour", &LuaUtil::GetLuaBasicBehaviour)
        .Static("SetFishEffectSortingOrder", &LuaUtil::SetFishEffectSortingOrder)
        .Static("GetAnimationTime", &LuaUtil::GetAnimationTime)
        .Static("SetBulletColliderName", &LuaUtil::SetBulletColliderName)
        .Static("GetPhysicsBoxCastAllFish",
                [](float cx, float cy, float cz, float hx, float hy, float hz, float dx, float dy, float dz, float qx,
                   float qy, float qz, float qw, float maxDistance, int32_t layerMask) {
                  // Scripts pass the quaternion as x, y, z, w, while this glm::quat constructor
                  // takes w first. The identity arrives as 0, 0, 0, 1 and is built as glm::quat(1,
                  // 0, 0, 0).
                  return LuaUtil::GetPhysicsBoxCastAllFish({cx, cy, cz}, {hx, hy, hz}, {dx, dy, dz},
                                                           glm::quat(qw, qx, qy, qz), maxDistance, layerMask);
                })
        .Static("AddObjToList", &LuaUtil::AddObjToList)
        .Static("ClearObjsId", &LuaUtil::ClearObjsId)
        .Static("SetPosById", &LuaUtil::SetPosById)
        .Static("SetLocalPosById", &LuaUtil::SetLocalPosById)
        .Static("SetScaleById", &LuaUtil::SetScaleById)
        .Static("SetRotateById", &LuaUtil::SetRotateById)
        .Static("SetLocalRotateById", &LuaUtil::SetLocalRotateById)
        .Static("SetTextById", &LuaUtil::SetTextById)
        .Static("SetTextWithCommaById", &LuaUtil::SetTextWithCommaById)
        .Static("GetPositionById", &LuaUtil::GetPositionById)
        .Static("GetLocalPositionById", &LuaUtil::GetLocalPositionById)
        .Static("GetScaleById", &LuaUtil::GetScaleById)
        .Static("GetRotationById", &LuaUtil::GetRotationById)
        .Static("GetLocalRotationById", &LuaUtil::GetLocalRotationById)
        .Static("DestroyObj", &LuaUtil::DestroyObj)
        .Static("DestroyImmediateObj", &LuaUtil::DestroyImmediateObj)
        .Static("CloneObj", &LuaUtil::CloneObj)
        .Static("SetActiveObj", &LuaUtil::SetActiveObj)
        .Static("IsActiveSelfObj", &LuaUtil::IsActiveSelfObj)
        .Static("IsLegal", &LuaUtil::IsLegal)
        .Static("SetParentObj", &LuaUtil::SetParentObj)
        .Static("SetAsFirstSiblingObj", &LuaUtil::SetAsFirstSiblingObj)
        .Static("SetAsLastSiblingObj", &LuaUtil::SetAsLastSiblingObj)
        .Static("SetSiblingIndexObj", &LuaUtil::SetSiblingIndexObj)
        .Static("GetRunningTweenInfo", &LuaUtil::GetRunningTweenInfo);
    // The value carries no information; the lambda returns it only to have something to initialise
    // the static with.
    return true;
  }();
  (void)bound;
}
