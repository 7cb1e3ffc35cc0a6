/*
 * Registers the fishing components with the object system and then binds the script classes, once
 * per process however often it is called. Base classes go before those derived from them,
 * FishMoverBase before the runtimes and FishingNormalBullet before FishingRayBullet, and the
 * script bindings come last.
 */
#include "fishing/fishing_registration.h"

#include "fishing/bullet/fishing_no_hit_bullet.h"
#include "fishing/bullet/fishing_normal_bullet.h"
#include "fishing/bullet/fishing_ray_bullet.h"
#include "fishing/lua/fishing_bindings.h"
#include "fishing/mover/fish_lock_node.h"
#include "fishing/mover/fish_mover_base.h"
#include "fishing/mover/fishing_3d_runtime.h"
#include "fishing/mover/fishing_runtime.h"
#include "fishing/registry/fish_status_control.h"

void RegisterFishingTypes() {
  static const bool registered = [] {
    FishMoverBase::RegisterType();
    FishingRuntime::RegisterType();
    FishingRuntimeEx::RegisterType();
    Fishing3DRuntime::RegisterType();
    FishLockNode::RegisterType();
    FishStatusControl::RegisterType();
    FishingNormalBullet::RegisterType();
    FishingRayBullet::RegisterType();
    FishingNoHitBullet::RegisterType();
    BindFishingClasses();
    return true;
  }();
  (void)registered;
}
