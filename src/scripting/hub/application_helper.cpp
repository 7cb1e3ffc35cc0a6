#include "scripting/hub/application_helper.h"

#include <exception>
#include <limits>

#include "core/config/env_helper.h"
#include "core/launch/launcher.h"
#include "core/utility/utility.h"
#include "platform/app/app_platform.h"
#include "platform/console/console.h"
#include "platform/engine/engine.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/sdk/log_viewer.h"
#include "platform/tween/tween_engine.h"
#include "scripting/android/android_util.h"

void ApplicationHelper::RegisterType() {
  NOX_COMPONENT(ApplicationHelper, "ApplicationHelper", engine::Behaviour);
}

engine::Handle<Fps> ApplicationHelper::fpsInstance;
std::vector<std::pair<std::string, ApplicationHelper::Action>> ApplicationHelper::LuaDestroyFunc;
std::list<std::pair<uint64_t, ApplicationHelper::Action>> ApplicationHelper::QueueAction;
uint64_t ApplicationHelper::QueueID = 0;

namespace {

const ApplicationHelper::Action& Nothing() {
  static const ApplicationHelper::Action nothing = [] {};
  return nothing;
}

// Each step of the frame and of the shutdown stands alone: one that fails is
// logged and the rest still run. `what` names the step only when it failed,
// so the frame path allocates nothing.
template <class Describe>
void Run(const ApplicationHelper::Action& action, const Describe& what) {
  if (!action) return;
  try {
    action();
  } catch (const std::exception& e) {
    engine::Console::Exception("ApplicationHelper: " + what() + " failed: " + e.what());
  } catch (...) {
    engine::Console::Exception("ApplicationHelper: " + what() + " failed");
  }
}

}  // namespace

ApplicationHelper::ApplicationHelper() : CustomUpdate(Nothing()), CustomDestroy(Nothing()) {}

void ApplicationHelper::Init(Action update, Action destroy) {
  CustomUpdate = std::move(update);
  CustomDestroy = std::move(destroy);
}

uint64_t ApplicationHelper::AddQueue(Action action) {
  QueueID = QueueID + 1;
  if (QueueID == std::numeric_limits<uint64_t>::max()) QueueID = 1;
  QueueAction.emplace_back(QueueID, std::move(action));
  return QueueID;
}

void ApplicationHelper::RemoveQueue(uint64_t id) {
  if (id == 0) return;
  for (auto it = QueueAction.begin(); it != QueueAction.end(); ++it) {
    if (it->first == id) {
      QueueAction.erase(it);
      return;
    }
  }
}

void ApplicationHelper::AddLuaDestroyFunc(const std::string& name, Action action) {
  for (auto& entry : LuaDestroyFunc) {
    if (entry.first == name) {
      entry.second = std::move(action);
      return;
    }
  }
  LuaDestroyFunc.emplace_back(name, std::move(action));
}

void ApplicationHelper::EnableFPS(bool enable) {
  if (Fps* fps = fpsInstance.Get()) fps->set_enabled(enable);
}

bool ApplicationHelper::IsEditor() { return engine::AppPlatform::isEditor(); }

std::string ApplicationHelper::RealPlatform() { return "android"; }

void ApplicationHelper::Quit() { engine::Engine::Quit(); }

void ApplicationHelper::Cmdline(const std::string& text) { Launcher::CommandLine = text; }

bool ApplicationHelper::DisableReporter() { return engine::LogViewer::disable(); }
void ApplicationHelper::set_DisableReporter(bool value) { engine::LogViewer::set_disable(value); }
bool ApplicationHelper::TempDisableReporter() { return engine::LogViewer::tempDisable(); }
void ApplicationHelper::set_TempDisableReporter(bool value) { engine::LogViewer::set_tempDisable(value); }

void ApplicationHelper::Awake() {
  if (fpsInstance) return;  // an earlier hub still stands
  engine::MainThreadDispatcher::Initialize();
  EnvHelper::MainBehaviour = this;
  sceneObject()->AddComponent<AndroidUtil>();
  Fps* fps = sceneObject()->AddComponent<Fps>();
  fpsInstance = fps;
  fps->set_enabled(false);
  engine::TweenEngine::Init(engine::TweenLogLevel::ErrorsOnly);
  engine::TweenEngine::SetTweensCapacity(2000, 500);
}

void ApplicationHelper::Update() {
  if (!QueueAction.empty()) {
    // A copy: the action may remove itself or others while it runs.
    const auto [id, action] = QueueAction.front();
    Run(action, [id = id] { return "queued action " + std::to_string(id); });
    // The entry that ran leaves the queue, wherever it now stands; an
    // action that removed itself must not take the next one with it.
    RemoveQueue(id);
  }
  Run(CustomUpdate, [] { return std::string("update action"); });
}

void ApplicationHelper::OnDestroy() { Shutdown(); }

void ApplicationHelper::Shutdown() {
  if (shutdown_) return;
  shutdown_ = true;
  // Moved out first: a destroy function that registers another does not
  // change the list being run.
  const auto functions = std::move(LuaDestroyFunc);
  LuaDestroyFunc.clear();
  for (const auto& [name, action] : functions)
    Run(action, [&name = name] { return "destroy function '" + name + "'"; });
  engine::TweenEngine::Clear();
  Utility::RemoveAllMon();
  Run(CustomDestroy, [] { return std::string("destroy action"); });
}
