/*
 * Brings up the first launcher from its template when the scene starts, and quietly does nothing
 * when the template cannot be loaded.
 */
#include "core/launch/game_start.h"

#include "core/launch/hot_update_launcher.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"


void GameStart::Start() {
  engine::Console::Log("----------------- GameStart.Start -----------------");
  // Starting this scene again while a launcher is alive must not create a second one.
  if (Buildin::HotUpdateLauncher::Instance()) return;
  auto launcher = engine::Resources::Load<engine::Template>(kLauncherTemplate);
  if (!launcher) return;
  if (engine::SceneObject* instance = launcher->Instantiate()) instance->set_name(kLauncherTemplate);
}

void GameStart::RegisterType() {
  NOX_COMPONENT(GameStart, "GameStart", engine::Behaviour);
}
