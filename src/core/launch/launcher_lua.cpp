// The scripts' view of the launcher and the first launcher.
#include <optional>

#include "core/launch/hot_update_launcher.h"
#include "core/launch/hot_update_launcher_params.h"
#include "core/launch/launcher.h"
#include "core/launch/startup_bindings.h"
#include "platform/lua/lua_bind.h"

// Puts three classes before scripts. Instance goes through a getter, so each read asks for the
// launcher again, while CommandLine is bound by the address of the static string itself.
void BindLauncherClasses() {
  using engine::lua::Bind;
  using engine::lua::LuaFunction;
  // InternalStart and InitFinishedDelay are not bound here, so scripts move the stages on through
  // InitFinished and CheckFinished.
  Bind<Launcher>("Launcher")
      .StaticProperty("Instance", [] { return Launcher::Instance(); })
      .StaticField("CommandLine", &Launcher::CommandLine)
      .Static("Main", [](engine::Template* applicationTemplate) { Launcher::Main(applicationTemplate); })
      .Method("InitFinished", &Launcher::InitFinished)
      .Method("CheckFinished", &Launcher::CheckFinished)
      .Method("Restart", &Launcher::Restart)
      .Method("SwitchGame", &Launcher::SwitchGame)
      .Method("DoString", &Launcher::DoString)
      .Method("ShowSplash", &Launcher::ShowSplash)
      .Method("AnimationSplash",
              [](Launcher& launcher, float start, float end, float time, std::optional<LuaFunction> call) {
                // With no callback passed, done stays empty and AnimationSplash receives an empty
                // std::function, which would throw std::bad_function_call if called unchecked.
                std::function<void()> done;
                // The lambda keeps its own copy of the function, because call is gone once this
                // binding returns.
                if (call) done = [fn = *call] { fn.Call(); };
                launcher.AnimationSplash(start, end, time, std::move(done));
              })
      .Method("IosRelease", &Launcher::IosRelease)
      .Method("SetDefaultUrp", &Launcher::SetDefaultUrp);

  using Buildin::HotUpdateLauncher;
  // CommandLine has only a getter here and it returns a copy, unlike Launcher's, which is bound to
  // the variable.
  Bind<HotUpdateLauncher>("Buildin.HotUpdateLauncher")
      .StaticProperty("CommandLine", [] { return HotUpdateLauncher::CommandLine; })
      .StaticProperty("Instance", [] { return HotUpdateLauncher::Instance(); })
      .Static("parseCmdLine", [] { return HotUpdateLauncher::parseCmdLine(); });

  using P = Buildin::HotUpdateLauncherParams;
  // These are bound by the address of static members, so no HotUpdateLauncherParams object is
  // needed to reach them.
  Bind<P>("Buildin.HotUpdateLauncherParams")
      .StaticField("ApplicationBase", &P::ApplicationBase)
      .StaticField("EnabledABMode", &P::EnabledABMode)
      .StaticField("EnableUpdate", &P::EnableUpdate)
      .StaticField("StartupScript", &P::StartupScript)
      .StaticField("DefaultRender", &P::DefaultRender)
      .StaticField("defaultGameInfo", &P::defaultGameInfo)
      .StaticField("SelectGameCanvasBase", &P::SelectGameCanvasBase)
      .StaticField("SplashCanvasBase", &P::SplashCanvasBase)
      .StaticField("ReporterBase", &P::ReporterBase);
}
