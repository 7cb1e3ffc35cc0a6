#include "platform/ui/event_system.h"

namespace engine {
namespace {
Handle<SceneObject> g_selected;  // main thread only
}  // namespace

SceneObject* EventSystem::currentSelectedGameObject() { return g_selected.Get(); }
void EventSystem::SetSelectedGameObject(SceneObject* selected) { g_selected = selected; }

}  // namespace engine
