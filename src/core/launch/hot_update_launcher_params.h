// The start-up settings the first launcher hands on, readable and writable by
// the scripts. The first launcher fills all but SelectGameCanvasBase and
// ReporterBase, which only the scripts set. The assets stay loaded while a
// live component's field refers to them (the launchers' own fields do).
#pragma once

#include "core/config/game_info_config.h"
#include "platform/assets/template.h"
#include "platform/assets/text_asset.h"
#include "platform/render/render_pipeline_asset.h"

namespace Buildin {

class HotUpdateLauncherParams {
 public:
  static engine::Handle<engine::Template> ApplicationBase;
  static bool EnabledABMode;
  static bool EnableUpdate;
  static engine::Handle<engine::TextAsset> StartupScript;
  static engine::Handle<engine::RenderPipelineAsset> DefaultRender;
  static engine::Handle<GameInfoConfig> defaultGameInfo;
  static engine::Handle<engine::Template> SelectGameCanvasBase;
  static engine::Handle<engine::Template> SplashCanvasBase;
  static engine::Handle<engine::Template> ReporterBase;
};

}  // namespace Buildin
