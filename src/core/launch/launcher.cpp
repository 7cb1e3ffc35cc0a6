/*
 * Drives the application from the first launcher's hand-over to the running game, and tears it
 * down again. Main builds the application object; Awake takes over the settings, and Start leads
 * to InternalStart, which runs the start-up script in the launcher's own Lua environment.
 * InitFinished then runs the updater script there, and CheckFinished brings up the game's separate
 * environment, whose update function Update calls. Restart closes both environments and queues
 * InternalStart again. Lua tables and functions held here belong to one of the two environments
 * and are let go with it.
 */
#include "core/launch/launcher.h"

#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/config/env_helper.h"
#include "core/config/game_config_info.h"
#include "core/crypto/encrypt_config.h"
#include "core/event/event_component.h"
#include "core/launch/hot_update_launcher.h"
#include "core/launch/hot_update_launcher_params.h"
#include "core/launch/startup_bindings.h"
#include "core/lifecycle/lifecycle_manager.h"
#include "core/timer/timer.h"
#include "nox/build_settings.h"
#include "platform/codec/utf.h"
#include "platform/console/console.h"
#include "platform/engine/invoke_table.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdk/log_viewer.h"
#include "platform/text/json_text.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "resources/config/resource_loader_config.h"
#include "resources/loader/resource_loader.h"
#include "resources/loader/resource_loader_lite.h"
#include "scripting/cache/lua_cache.h"
#include "scripting/env/lua_env_util.h"
#include "scripting/hub/analytics_exception_handler.h"
#include "scripting/hub/application_helper.h"
#include "update/download/tz_downloader.h"
#include "update/driver/bundle_resource_download_man.h"

// Invoke finds these methods by text, so the names must match the strings passed to it in
// InitFinished and Restart.
NOX_INVOKABLE(Launcher, InitFinishedDelay);
NOX_INVOKABLE(Launcher, InternalStart);

namespace {

engine::Handle<Launcher> g_instance;

bool HasDirectChild(const engine::SceneObject& object, std::string_view name) {
  for (int i = 0; i < object.childCount(); ++i) {
    if (object.GetChild(i)->name() == name) return true;
  }
  return false;
}

// Closing a state while one of its calls is on the stack would pull the
// ground from under the script that asked for the restart.
bool IsRunning(const engine::lua::LuaEnv& env) {
  // lua_getstack succeeds at level 0 only while some function is active in the state.
  lua_Debug ar;
  return env.state() && lua_getstack(env.state(), 0, &ar) != 0;
}

}  // namespace

std::string Launcher::CommandLine;

Launcher* Launcher::Instance() { return g_instance.Get(); }

engine::SceneObject* Launcher::SplashCanvas() const { return splashCanvas_.Get(); }

// Without a template no launcher is made, but the downloader, diagnostic and event objects are
// still created.
void Launcher::Main(const engine::Template* applicationTemplate) {
  engine::Console::Log("----------------- Launcher.Main -----------------");
  if (applicationTemplate) {
    engine::SceneObject* application = applicationTemplate->Instantiate();
    application->set_name("Application");
    application->AddComponent<Launcher>();
  } else {
    engine::Console::Error("Launcher.Main: no application template was given; the launcher does not start");
  }
  engine::SceneObject::Create("TzDownloader")->AddComponent<TzDownloader>();
  engine::SceneObject::Create("Diagnostic")->AddComponent<Kesh::Engine::Diagnostics::LifecycleManager>();
  GameEngine::EventComponent::CreateGameEngineObject();
}

void Launcher::Awake() {
  if (Launcher* first = g_instance.Get(); first && first != this) {
    engine::Console::Warning("Launch Awake0: " + CommandLine);
    // A second launcher never runs: it takes its object when that is an
    // application object, else only itself.
    set_enabled(false);
    // A direct child named "EventSystem" is what marks an application object here.
    if (HasDirectChild(*sceneObject(), "EventSystem")) {
      Destroy(sceneObject());
    } else {
      Destroy(this);
    }
    return;
  }
  using Buildin::HotUpdateLauncherParams;
  EnabledABMode = HotUpdateLauncherParams::EnabledABMode;
  EnableUpdate = HotUpdateLauncherParams::EnableUpdate;
  StartupScript = HotUpdateLauncherParams::StartupScript;
  DefaultRender = HotUpdateLauncherParams::DefaultRender;
  // An asset for another pipeline is dropped, which turns InstallDefaultRender into a no-op and
  // leaves the engine's current pipeline in place.
  if (DefaultRender && !DefaultRender->IsForPipelineInUse()) DefaultRender = nullptr;
  defaultGameInfo = HotUpdateLauncherParams::defaultGameInfo;
  SplashCanvasBase = HotUpdateLauncherParams::SplashCanvasBase;
  g_instance = this;

  InstallDefaultRender();
  // The configuration is loaded before its default ID is read; StartUp later passes that ID to
  // EnvHelper.
  GameConfigInfo::Instance()->LoaderGameConfigFromRes(defaultGameInfo.Get());
  iGameId_ = GameConfigInfo::Instance()->GetDefaultID();
  // This is a copy: SwitchGame rewrites the launcher's text and leaves the first launcher's as it
  // was read.
  CommandLine = Buildin::HotUpdateLauncher::CommandLine;
  ThirdException::AnalyticsExceptionHandler::UnRegisterTaException();

  engine::SceneObject* self = sceneObject();
  analytics_ = self->GetOrAddComponent<engine::AnalyticsAgent>();
  AppHelper = self->GetOrAddComponent<ApplicationHelper>();
  audioListener_ = self->GetOrAddComponent<engine::AudioListener>();
  automationAgent_ = self->GetOrAddComponent<engine::UiAutomationAgent>();
  ResourceLoaderConfig::EnabledABMode(EnabledABMode);
  ResourceLoaderConfig::EnabledUpdate(EnableUpdate);
  self->set_surviveSceneLoad(true);
}

void Launcher::InstallDefaultRender() {
  if (!DefaultRender) return;
  engine::QualitySettings::set_renderPipeline(DefaultRender.Get());
  engine::GraphicsSettings::set_renderPipelineAsset(DefaultRender.Get());
}

void Launcher::SetDefaultUrp() { InstallDefaultRender(); }

void Launcher::Start() { StartRoutine(StartUp()); }

engine::Routine Launcher::StartUp() {
  // Sets the time base, so the first step passed to the scripts is not the whole time since the
  // engine began.
  fDt_ = engine::Time::time();
  ShowSplash(true, 1.0f);
  EnvHelper::init(iGameId_);
  InternalStart();
  co_await engine::NextFrame{};
}

// Makes the table a script chunk runs in. Through __index, names missing from it are looked up in
// the globals, while assignments stay in the table. CommandLine is put in as it stands now, so a
// text changed by SwitchGame reaches scripts with the next table.
engine::lua::LuaTable Launcher::MakeEnvTable(engine::lua::LuaEnv& env) {
  engine::lua::LuaTable table = env.NewTable();
  {
    engine::lua::LuaTable meta = env.NewTable();
    meta.Set("__index", env.Global());
    table.SetMetatable(meta);
  }
  table.Set("CommandLine", CommandLine);
  LuaEnvUtil::InitMacro(&env);
  return table;
}

// The first stage, reached from StartUp and again from Restart. Each early return leaves the Lua
// environment open but skips the tween set-up.
void Launcher::InternalStart() {
  LuaCache::Clear();
  engine::LogViewer::set_tempDisable(false);
  luaEnv_ = std::make_unique<engine::lua::LuaEnv>();
  scriptEnv_ = MakeEnvTable(*luaEnv_);

  if (!StartupScript) {
    engine::Console::Error("Launcher: there is no start-up script to run; the start-up stage ends here");
    return;
  }
  // The script asset is stored enciphered; a failed decryption ends the stage before anything is
  // run.
  auto plain = EncryptConfig::Decrypt(StartupScript->bytes(), nox::settings::kWordStartupScript, false);
  if (!plain) {
    engine::Console::Error("Launcher: the start-up script '" + StartupScript->name() +
                           "' cannot be deciphered; the start-up stage ends here");
    return;
  }
  if (!luaEnv_->DoString(engine::Utf8FromBytes(*plain), "launch", scriptEnv_)) return;

#ifdef NDEBUG
  engine::TweenEngine::Init(engine::TweenLogLevel::ErrorsOnly);
#else
  engine::TweenEngine::Init(engine::TweenLogLevel::Default);
#endif
  engine::TweenEngine::SetTweensCapacity(2000, 500);
}

// Queues the second stage for 0.01 seconds later, so it does not run inside the caller.
void Launcher::InitFinished() { Invoke("InitFinishedDelay", 0.01f); }

void Launcher::InitFinishedDelay() {
  // A Restart or release in the meantime may have closed the environment this stage needs.
  if (!luaEnv_) return;
  ResourceLoader_Lite::Init(luaEnv_.get());
  // The table it replaces is released with this assignment.
  scriptEnv_ = MakeEnvTable(*luaEnv_);
  if (!luaEnv_->DoString("require 'updater.script.main'", "main", scriptEnv_)) return;
  if (auto main = scriptEnv_.Get<engine::lua::LuaFunction>("main")) main->Call();
}

void Launcher::CheckFinished() {
  // The handle, unlike a raw this, lets the delayed call notice that the launcher has been
  // destroyed.
  engine::Handle<Launcher> self(this);
  Timer::DelayDo(0.001f, [self](const std::any&) {
    if (Launcher* launcher = self.Get()) launcher->CheckFinishedStage();
  });
}

// The third stage: opens the resource loader and the game's environment, then runs the game's main
// script. The hub receives both the per-frame work and the closing work as two functions, and both
// run the script side before the resource side.
void Launcher::CheckFinishedStage() {
  ResourceLoader::Init();
  LuaEnvUtil::Init();
  if (ApplicationHelper* hub = AppHelper.Get()) {
    hub->Init(
        [] {
          LuaEnvUtil::Update();
          ResourceLoader::Update();
        },
        [] {
          ResourceLoader::Destory();
          LuaEnvUtil::Clear();
        });
  }
  GameConfigInfo::Instance()->LoaderGameConfigFromAb();
  engine::lua::LuaEnv* game = LuaEnvUtil::LuaEnv();
  engine::lua::LuaTable table = MakeEnvTable(*game);
  // The old table goes first, so after a failed script DoString does not run code in a stale one.
  envTable_.Reset();
  if (!game->DoString("require 'nox.main'", "main", table)) return;
  // A failing main leaves the game unhooked: its later steps do not run.
  if (auto main = table.Get<engine::lua::LuaFunction>("main"); main && !main->Call()) return;
  // Reached only when the script loaded and its main, if it has one, succeeded; from here on
  // Update can call OnLuaUpdate. A game without that function gets an empty one, which Update
  // skips.
  envTable_ = std::move(table);
  _luaOnUpdate = game->GetGlobal<engine::lua::LuaFunction>("OnLuaUpdate").value_or(engine::lua::LuaFunction{});
}

void Launcher::Update() {
  if (!retiredEnvs_.empty()) DisposeRetiredEnvs();
  BundleResourceDownloadMan::Instance()->Update();
  const float t = engine::Time::time();
  // fDt_ holds the time of the previous frame, not a difference: 10.00 followed by 10.02 passes
  // 0.02.
  if (_luaOnUpdate) _luaOnUpdate.Call(t - fDt_);
  fDt_ = t;
}

// Closes the launcher's environment, or parks it when a script in it is still running, as when
// that script asked for the restart. Update disposes of parked ones once their calls have
// returned. The table is let go first because it lives in that environment.
void Launcher::ReleaseLauncherEnv() {
  scriptEnv_.Reset();
  if (!luaEnv_) return;
  if (IsRunning(*luaEnv_)) {
    retiredEnvs_.push_back(std::move(luaEnv_));
  } else {
    luaEnv_->Dispose();
  }
  luaEnv_.reset();
}

void Launcher::DisposeRetiredEnvs() {
  std::erase_if(retiredEnvs_, [](const std::unique_ptr<engine::lua::LuaEnv>& env) {
    if (IsRunning(*env)) return false;
    env->Dispose();
    return true;
  });
}

// Takes both environments down, clears the splash, and either empties the launcher scene or loads
// it anew before queuing the first stage. The update function and the table are released before
// LuaEnvUtil::Clear, since they belong to the game's environment.
void Launcher::Restart() {
  LuaCache::Clear();
  _luaOnUpdate.Reset();
  Timer::ReaseGlobalTime();
  envTable_.Reset();
  LuaEnvUtil::Clear();
  ReleaseLauncherEnv();
  engine::LogViewer::set_tempDisable(true);
  ShowSplash(false, 0.0f);

  engine::Scene* active = engine::SceneManager::GetActiveScene();
  // Already in a launcher scene, only the objects two levels below the UI root are destroyed; its
  // direct children stay for the next run.
  if (active && active->name().find("Launcher") != std::string::npos) {
    if (engine::SceneObject* uiRoot = engine::SceneObject::Find(kUiRootPath)) {
      for (int i = 0; i < uiRoot->childCount(); ++i) {
        engine::SceneObject* child = uiRoot->GetChild(i);
        for (int k = 0; k < child->childCount(); ++k) Destroy(child->GetChild(k));
      }
    }
    ResourceLoader_Lite::Destory();
    ResourceLoader::Destory();
  } else {
    engine::SceneManager::LoadScene(kLauncherScene, engine::LoadSceneMode::Single);
  }
  // The log viewer, disabled above, is enabled again by InternalStart.
  Invoke("InternalStart", 0.03f);
}

// Restarts with another game. An empty name or "None" changes nothing, and launch text that is not
// a JSON object throws before the restart, so the current game keeps running.
void Launcher::SwitchGame(int32_t iGameId, const std::string& strGameName) {
  if (strGameName.empty() || strGameName == "None") return;
  if (CommandLine.empty()) {
    EnvHelper::init(iGameId);
  } else {
    auto launch = engine::ParseJsonText<nlohmann::ordered_json>(CommandLine);
    if (!launch.is_object()) throw std::invalid_argument("SwitchGame: the launch text is not a JSON object");
    // Only keys already present and not null are replaced: {"GameID":1} with 7 and "b" becomes
    // {"GameID":7}, and no GameName is added.
    if (auto it = launch.find("GameID"); it != launch.end() && !it->is_null()) *it = iGameId;
    if (auto it = launch.find("GameName"); it != launch.end() && !it->is_null()) *it = strGameName;
    CommandLine = launch.dump();
  }
  Restart();
}

void Launcher::DoString(const std::string& code) {
  // Before the third stage has succeeded, envTable_ is empty here.
  if (engine::lua::LuaEnv* game = LuaEnvUtil::LuaEnv()) game->DoString(code, "main", envTable_);
}

// Showing creates the canvas once, as a child of the launcher, and later calls only set the
// image's opacity. Hiding destroys it and ignores the opacity.
void Launcher::ShowSplash(bool IsShow, float a) {
  if (!IsShow) {
    if (engine::SceneObject* splash = splashCanvas_.Get()) Destroy(splash);
    splashCanvas_ = nullptr;
    return;
  }
  if (!splashCanvas_ && SplashCanvasBase) {
    engine::SceneObject* splash = SplashCanvasBase->Instantiate(transform());
    splash->set_name("SplashCanvas");
    splashCanvas_ = splash;
  }
  if (engine::SceneObject* image_object = engine::SceneObject::Find(kSplashImagePath)) {
    if (auto* image = image_object->GetComponent<engine::Image>()) image->color = {1.0f, 1.0f, 1.0f, a};
  }
}

// Fades the splash image from one opacity to another. With no image to fade it returns early and
// the callback is not run.
void Launcher::AnimationSplash(float start, float end, float time, std::function<void()> call) {
  ShowSplash(true, start);
  engine::SceneObject* image_object = engine::SceneObject::Find(kSplashImagePath);
  auto* image = image_object ? image_object->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  engine::Handle<Launcher> self(this);
  engine::Tween* tween = engine::TweenEngine::FadeImage(image, end, time);
  tween->OnComplete([self, end, call = std::move(call)] {
    // A fade that ends at exactly 0 also removes the canvas, before the callback runs; 0.5 to 1
    // leaves it up.
    if (end == 0.0f) {
      if (Launcher* launcher = self.Get()) launcher->ShowSplash(false, 0.0f);
    }
    if (call) call();
  });
}

// Closes scripts, loaders, bundles and downloads while leaving the launcher object itself in
// place. Shutdown must come before Destroy, which drops the manager it is called on.
void Launcher::IosRelease() {
  LuaCache::Clear();
  _luaOnUpdate.Reset();
  envTable_.Reset();
  LuaEnvUtil::Clear();
  ReleaseLauncherEnv();
  ResourceLoader_Lite::Destory();
  ResourceLoader::Destory();
  AssetManager::AssetBundleLoader::Destroy();
  Singleton<BundleResourceDownloadMan>::Instance()->Shutdown();
  Singleton<BundleResourceDownloadMan>::Destroy();
}

void Launcher::OnDestroy() {
  // Only the first launcher owns the application; a refused second one leaves it alone.
  if (g_instance.Get() != this) return;
  // The hub's steps first, while the scripts' environment is open: the
  // scripts' destroy functions, tweens, device monitors, its destroy action.
  if (ApplicationHelper* hub = AppHelper.Get()) hub->Shutdown();
  for (engine::Component* added : {static_cast<engine::Component*>(AppHelper.Get()),
                                   static_cast<engine::Component*>(analytics_.Get()),
                                   static_cast<engine::Component*>(audioListener_.Get())}) {
    // Any of the three may already be gone, so empty handles are skipped.
    if (added) Destroy(added);
  }
  AppHelper = nullptr;
  analytics_ = nullptr;
  audioListener_ = nullptr;
  ResourceLoader_Lite::Destory();
  ResourceLoader::Destory();
  Timer::ReaseGlobalTime();
  envTable_.Reset();
  ReleaseLauncherEnv();
  LuaEnvUtil::Clear();
  LuaCache::Clear();
  AssetManager::AssetBundleLoader::Destroy();
  BundleResourceDownloadMan::Instance()->Shutdown();
  Singleton<BundleResourceDownloadMan>::Destroy();
  _luaOnUpdate.Reset();
  // Update will not run again for this launcher, so this is its last pass over the parked
  // environments, including one ReleaseLauncherEnv may just have added.
  DisposeRetiredEnvs();
}

void Launcher::RegisterType() {
  // The asset fields are references so the assets stay loaded while the launcher lives.
  NOX_COMPONENT(Launcher, "Launcher", engine::Behaviour)
      .Field("EnabledABMode", &Launcher::EnabledABMode)
      .Field("EnableUpdate", &Launcher::EnableUpdate)
      .Ref("StartupScript", &Launcher::StartupScript)
      .Ref("DefaultRender", &Launcher::DefaultRender)
      .Ref("defaultGameInfo", &Launcher::defaultGameInfo)
      .Ref("SplashCanvasBase", &Launcher::SplashCanvasBase);
}
