/*
 * Registers the core's component and asset types, then binds its classes for the scripts, in one
 * pass. The work sits in the initializer of a function-local static, so the first call does it and
 * later calls return at once; a concurrent first call waits until it is done.
 */
#include "core/core_registration.h"

#include "core/config/game_info_config.h"
#include "core/event/event_component.h"
#include "core/launch/game_start.h"
#include "core/launch/hot_update_launcher.h"
#include "core/launch/launcher.h"
#include "core/launch/startup_bindings.h"
#include "core/lifecycle/lifecycle_manager.h"
#include "core/timer/timer.h"
#include "core/util/animation_adapter.h"
#include "core/util/destroy_detector.h"
#include "core/util/render_texture_temporary.h"
#include "core/util/util_bindings.h"
#include "core/web/web_texture_loader.h"
#include "platform/assets/asset.h"

void RegisterCoreTypes() {
  // If a step throws, the static stays uninitialized and the next call runs the whole list again
  // from the top.
  static const bool registered = [] {
    GameStart::RegisterType();
    Buildin::HotUpdateLauncher::RegisterType();
    Launcher::RegisterType();
    Kesh::Engine::Diagnostics::LifecycleManager::RegisterType();
    Timer::RegisterType();
    GameEngine::EventComponent::RegisterType();
    AnimationAdapter::RegisterType();
    DestroyDetector::RegisterType();
    Nox::Components::RenderTextureTemporary::RegisterType();
    WebTextureLoader::TextureLoader::RegisterType();
    engine::AssetTypes::Register<GameInfoConfig>();
    BindLauncherClasses();
    BindTimerClasses();
    BindConfigClasses();
    BindLifecycleClasses();
    BindUtilityClasses();
    BindUtilClasses();
    BindPoolClasses();
    BindEventClasses();
    BindTypeHelperClasses();
    BindWebTextureClasses();
    BindLogClasses();
    BindWebRequestClasses();
    BindIoClasses();
    BindCryptoClasses();
    return true;
  }();
  (void)registered;
}
