#include "rendering/rendering_registration.h"

#include "rendering/camera/pipeline_camera_control.h"
#include "rendering/level/bake_data.h"
#include "rendering/level/level_bindings.h"
#include "rendering/level/prefab_lightmap_data.h"

void RegisterRenderingTypes() {
  static const bool registered = [] {
    PipelineCameraControl::RegisterType();
    PrefabLightmapData::RegisterType();
    Tools::SceneEditor::BakeData::RegisterType();
    BindLevelClasses();
    return true;
  }();
  (void)registered;
}
