// The application's top-level life, on the persistent "Application" object.
//
// Three stages, each started by the scripts of the one before:
//  1. InternalStart: the launcher Lua environment runs the enciphered
//     start-up script (chunk "launch") in a fresh environment table.
//  2. InitFinished: 0.01 s later the update scripts ("updater.script.main")
//     run in a new environment table of the launcher environment.
//  3. CheckFinished: through the frame timer, the game side starts.
// It also restarts the Lua side, switches game, shows and fades the splash,
// and tears everything down in a fixed order when it is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/config/game_info_config.h"
#include "platform/assets/template.h"
#include "platform/assets/text_asset.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/routine.h"
#include "platform/lua/lua_env.h"
#include "platform/object/behaviour.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/sdk/analytics_agent.h"
#include "platform/sdk/ui_automation_agent.h"

namespace engine {
class SceneObject;
}
class ApplicationHelper;

class Launcher : public engine::Behaviour {
 public:
  // Makes the type known by name (templates, scenes); start-up calls it.
  static void RegisterType();
  static constexpr const char* kLauncherScene = "InternalRes/Launcher";
  static constexpr const char* kUiRootPath = "/Canvas/UIRoot";
  static constexpr const char* kSplashImagePath = "Application/SplashCanvas/splash";

  bool EnabledABMode = false;
  bool EnableUpdate = false;
  engine::Handle<engine::TextAsset> StartupScript;
  engine::Handle<engine::RenderPipelineAsset> DefaultRender;
  engine::Handle<GameInfoConfig> defaultGameInfo;
  engine::Handle<engine::Template> SplashCanvasBase;

  // The first launcher; set when it wakes, never cleared.
  static Launcher* Instance();
  // The launch text; put into every top-level environment table as "CommandLine".
  static std::string CommandLine;

  static void Main(const engine::Template* applicationTemplate);

  void InitFinished();
  void InitFinishedDelay();
  void CheckFinished();
  void Restart();
  // Throws the JSON reader's error when the launch text is not a JSON object;
  // nothing changes then.
  void SwitchGame(int32_t iGameId, const std::string& strGameName);
  void DoString(const std::string& code);
  void ShowSplash(bool IsShow, float a);
  void AnimationSplash(float start, float end, float time, std::function<void()> call);
  void IosRelease();
  void SetDefaultUrp();
  void InternalStart();

  // What the stages hold, for the scripts' tools and tests.
  engine::lua::LuaEnv* luaEnv() const { return luaEnv_.get(); }
  const engine::lua::LuaTable& scriptEnv() const { return scriptEnv_; }
  int32_t iGameId() const { return iGameId_; }
  engine::SceneObject* SplashCanvas() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  // A new table of `env` whose names fall through to its globals, with "CommandLine" set.
  engine::lua::LuaTable MakeEnvTable(engine::lua::LuaEnv& env);
  void InstallDefaultRender();
  // Closes the launcher environment, or, while one of its calls runs, at the
  // next frame.
  void ReleaseLauncherEnv();
  void DisposeRetiredEnvs();
  void CheckFinishedStage();

  float fDt_ = 0.0f;
  int32_t iGameId_ = 0;
  engine::Handle<ApplicationHelper> AppHelper;
  engine::Handle<engine::AnalyticsAgent> analytics_;
  engine::Handle<engine::AudioListener> audioListener_;
  engine::Handle<engine::UiAutomationAgent> automationAgent_;
  engine::lua::LuaFunction _luaOnUpdate;
  std::unique_ptr<engine::lua::LuaEnv> luaEnv_;
  engine::lua::LuaTable scriptEnv_;
  engine::lua::LuaTable envTable_;
  engine::Handle<engine::SceneObject> splashCanvas_;
  std::vector<std::unique_ptr<engine::lua::LuaEnv>> retiredEnvs_;
};
