// The application hub: one component on the persistent "Application" object
// that the launcher adds while it wakes. It is the long-lived behaviour the
// helpers run their step routines on (EnvHelper::MainBehaviour), adds the
// Android bridge and the performance overlay, runs one queued action and the
// launcher's update action each frame, and on destruction runs the scripts'
// destroy functions, clears the tween engine, stops the device monitors and
// runs the launcher's destroy action.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/fps.h"
#include "platform/object/behaviour.h"

class ApplicationHelper : public engine::Behaviour {
 public:
  static void RegisterType();
  using Action = std::function<void()>;

  // Replaces the update and destroy actions (once per start of the game environment).
  void Init(Action update, Action destroy);

  // Ids run 1, 2, ... and wrap to 1 before the largest value: never 0, never 2^64 - 1.
  static uint64_t AddQueue(Action action);
  // 0, or an id no longer queued: nothing.
  static void RemoveQueue(uint64_t id);
  // Replaces an earlier function of the same name in its place.
  static void AddLuaDestroyFunc(const std::string& name, Action action);

  // Switches the overlay; nothing while there is none.
  static void EnableFPS(bool enable);
  static bool IsEditor();
  static std::string RealPlatform();
  static void Quit();
  // The launch text the next start of the Lua environments puts in them.
  void Cmdline(const std::string& text);

  // The in-game log viewer's switches.
  static bool DisableReporter();
  static void set_DisableReporter(bool value);
  static bool TempDisableReporter();
  static void set_TempDisableReporter(bool value);

  static engine::Handle<Fps> fpsInstance;
  static std::vector<std::pair<std::string, Action>> LuaDestroyFunc;
  static std::list<std::pair<uint64_t, Action>> QueueAction;
  static uint64_t QueueID;

  Action CustomUpdate;
  Action CustomDestroy;

  // The destroy steps, now and once: the launcher runs them first in its own
  // teardown, while the scripts' environment is still open. Destroying the
  // hub runs them if nobody did.
  void Shutdown();

  ApplicationHelper();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool shutdown_ = false;
};
