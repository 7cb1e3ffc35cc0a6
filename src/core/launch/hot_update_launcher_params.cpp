/*
 * Holds the storage that HotUpdateLauncher::Start fills and Launcher::Awake copies from; until
 * then the flags are false and the handles empty, so code that reads them earlier finds no assets.
 */
#include "core/launch/hot_update_launcher_params.h"

namespace Buildin {

engine::Handle<engine::Template> HotUpdateLauncherParams::ApplicationBase;
bool HotUpdateLauncherParams::EnabledABMode = false;
bool HotUpdateLauncherParams::EnableUpdate = false;
engine::Handle<engine::TextAsset> HotUpdateLauncherParams::StartupScript;
engine::Handle<engine::RenderPipelineAsset> HotUpdateLauncherParams::DefaultRender;
engine::Handle<GameInfoConfig> HotUpdateLauncherParams::defaultGameInfo;
engine::Handle<engine::Template> HotUpdateLauncherParams::SelectGameCanvasBase;
engine::Handle<engine::Template> HotUpdateLauncherParams::SplashCanvasBase;
engine::Handle<engine::Template> HotUpdateLauncherParams::ReporterBase;

}  // namespace Buildin
