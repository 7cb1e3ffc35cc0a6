/*
 * Registers the start-up asset and component types by running one list inside the initializer of a
 * function-local static.
 */
#include "core/launch/startup_types.h"

#include "core/config/game_info_config.h"
#include "core/launch/game_start.h"
#include "core/launch/hot_update_launcher.h"
#include "core/launch/launcher.h"
#include "core/lifecycle/lifecycle_manager.h"
#include "core/timer/timer.h"
#include "platform/assets/asset.h"
#include "platform/audio/audio_listener.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/ui/image.h"
#include "update/download/tz_downloader.h"

void RegisterStartupTypes() {
  // If two threads make the first call together, one runs the list and the other waits for it. If
  // a registration throws, the static stays uninitialized and the next call starts again from the
  // top.
  static const bool registered = [] {
    engine::AssetTypes::Register<GameInfoConfig>();
    engine::AssetTypes::Register<engine::RenderPipelineAsset>();
    engine::Image::RegisterType();
    engine::AudioListener::RegisterType();
    GameStart::RegisterType();
    Buildin::HotUpdateLauncher::RegisterType();
    Launcher::RegisterType();
    TzDownloader::RegisterType();
    Kesh::Engine::Diagnostics::LifecycleManager::RegisterType();
    Timer::RegisterType();
    return true;
  }();
  (void)registered;
}
