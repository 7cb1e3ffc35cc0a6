/*
 * Runs the first launcher's start: it records itself as the instance, publishes its settings,
 * reads the configuration text and then calls Launcher::Main. The static parameters and
 * CommandLine are the only channel to the second launcher, which copies them in its Awake, so both
 * must be filled before Main is called. A configuration that cannot be read is logged and does not
 * stop the start.
 */
#include "core/launch/hot_update_launcher.h"

#include <stdexcept>

#include "core/launch/app_config_arg.h"
#include "core/launch/hot_update_launcher_params.h"
#include "core/launch/launcher.h"
#include "platform/app/app_platform.h"
#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/text/format.h"
#include "platform/ui/screen.h"


namespace Buildin {
namespace {
engine::Handle<HotUpdateLauncher> g_instance;
}  // namespace

std::string HotUpdateLauncher::CommandLine;

HotUpdateLauncher* HotUpdateLauncher::Instance() { return g_instance.Get(); }

// Turns the missing value that ReadAppConfig gives for a bad desktop argument into an exception
// carrying its reason; Start catches it.
std::string HotUpdateLauncher::parseCmdLine() {
  std::string error;
  auto text = launch::ReadAppConfig(engine::AppPlatform::platform(), engine::AppPlatform::GetCommandLineArgs(), error);
  if (!text) throw std::runtime_error(error);
  return *text;
}

void HotUpdateLauncher::Start() {
  // Measures the whole hand-over to the launcher, reading the arguments included.
  const auto started = std::chrono::steady_clock::now();
  engine::Console::Warning("------------------- HotUpdateLauncher.Start -------------------");
  g_instance = this;
  engine::Screen::set_sleepTimeout(engine::Screen::NeverSleep);
  // Outside the editor the flag is forced on whatever the template says; in the editor the
  // template's own value stands. It must be settled before it is copied below.
  if (!engine::AppPlatform::isEditor()) EnabledABMode = true;

  HotUpdateLauncherParams::ApplicationBase = ApplicationBase;
  HotUpdateLauncherParams::EnabledABMode = EnabledABMode;
  HotUpdateLauncherParams::EnableUpdate = EnableUpdate;
  HotUpdateLauncherParams::StartupScript = StartupScript;
  HotUpdateLauncherParams::DefaultRender = DefaultRender;
  HotUpdateLauncherParams::defaultGameInfo = defaultGameInfo;
  HotUpdateLauncherParams::SplashCanvasBase = SplashCanvasBase;

  try {
    // If parseCmdLine throws, the assignment does not happen and CommandLine keeps its earlier
    // value, empty on a first start.
    CommandLine = parseCmdLine();
    engine::Console::Warning("HotUpdateLauncher Start parseCmdLine: " + CommandLine);
  } catch (const std::exception& e) {
    engine::Console::Error(engine::Format("HotUpdateLauncher parseCmdLine error: {0}", e.what()));
  }

  engine::Console::Log("------------------- HotUpdateLauncher.RunGame -------------------");
  // An empty ApplicationBase reaches Main as null, which Main reports itself.
  Launcher::Main(ApplicationBase.Get());
  const auto cost = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  engine::Console::Log(engine::Format("startGame initDelegate cost {0}", static_cast<int64_t>(cost.count())));
}

}  // namespace Buildin

// The quoted names are the keys by which templates and scenes address these fields, so changing
// one detaches the stored values. Ref marks the handles to assets, Field the plain values.
void Buildin::HotUpdateLauncher::RegisterType() {
  NOX_COMPONENT(Buildin::HotUpdateLauncher, "Buildin.HotUpdateLauncher", engine::Behaviour)
      .Ref("ApplicationBase", &Buildin::HotUpdateLauncher::ApplicationBase)
      .Field("EnabledABMode", &Buildin::HotUpdateLauncher::EnabledABMode)
      .Field("EnableUpdate", &Buildin::HotUpdateLauncher::EnableUpdate)
      .Ref("StartupScript", &Buildin::HotUpdateLauncher::StartupScript)
      .Ref("DefaultRender", &Buildin::HotUpdateLauncher::DefaultRender)
      .Ref("defaultGameInfo", &Buildin::HotUpdateLauncher::defaultGameInfo)
      .Ref("SplashCanvasBase", &Buildin::HotUpdateLauncher::SplashCanvasBase);
}
