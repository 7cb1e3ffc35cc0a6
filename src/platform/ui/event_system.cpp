#include "platform/ui/event_system.h"

namespace engine {
namespace {
Handle<SceneObject> g_selected;  // main thread only
}  // namespace

SceneObject* EventSystem::currentSelected() { return g_selected.Get(); }
void EventSystem::SetSelected(SceneObject* selected) { g_selected = selected; }

}  // namespace engine
