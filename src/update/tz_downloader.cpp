/*
 * Keeps one process-wide component: the first to wake takes the handle and survives scene loads,
 * while later ones disable and destroy themselves.
 */
#include "update/tz_downloader.h"

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/text/format.h"


namespace {
engine::Handle<TzDownloader> g_instance;
}  // namespace

TzDownloader* TzDownloader::Instance() { return g_instance.Get(); }

void TzDownloader::Awake() {
  // The same instance waking again is no duplicate and goes on.
  if (TzDownloader* first = g_instance.Get(); first && first != this) {
    set_enabled(false);
    Destroy(this);
    return;
  }
  g_instance = this;
  engine::Console::Log(engine::Format("----------------------  TzDownloader  {0}", true));
  sceneObject()->set_surviveSceneLoad(true);
}

void TzDownloader::RegisterType() {
  NOX_COMPONENT(TzDownloader, "TzDownloader", engine::Behaviour);
}
