// The component of the built-in "HotUpdateLauncher" template: the first
// launcher. When it starts it keeps the screen awake, hands its settings on
// through HotUpdateLauncherParams, reads the app configuration from the
// launch arguments and calls Launcher::Main.
#pragma once

#include <chrono>
#include <string>

#include "core/config/game_info_config.h"
#include "platform/assets/template.h"
#include "platform/assets/text_asset.h"
#include "platform/object/behaviour.h"
#include "platform/render/render_pipeline_asset.h"

namespace Buildin {

class HotUpdateLauncher : public engine::Behaviour {
 public:
  // Makes the type known by name (templates, scenes); start-up calls it.
  static void RegisterType();
  engine::Handle<engine::Template> ApplicationBase;
  bool EnabledABMode = false;
  bool EnableUpdate = false;
  engine::Handle<engine::TextAsset> StartupScript;
  engine::Handle<engine::RenderPipelineAsset> DefaultRender;
  engine::Handle<GameInfoConfig> defaultGameInfo;
  engine::Handle<engine::Template> SplashCanvasBase;

  // The app configuration as the first launcher read it ("" when none).
  static std::string CommandLine;
  // The last started launcher, or null.
  static HotUpdateLauncher* Instance();

  // Reads the app configuration from the launch arguments ("" when none).
  // Throws when the desktop form cannot be read.
  static std::string parseCmdLine();

 protected:
  void Start() override;
};

}  // namespace Buildin
