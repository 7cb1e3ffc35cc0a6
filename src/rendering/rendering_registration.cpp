/*
 * Registers the rendering types and script classes through a function-local static, whose
 * initialiser runs on the first call only. Later calls do nothing, and threads arriving during
 * that first call wait for it to finish.
 */
#include "rendering/rendering_registration.h"

#include "rendering/camera/camera_bindings.h"
#include "rendering/camera/hl_camera_modify.h"
#include "rendering/camera/pipeline_camera_control.h"
#include "rendering/level/bake_data.h"
#include "rendering/level/level_bindings.h"
#include "rendering/level/prefab_lightmap_data.h"
#include "rendering/overdraw/overdraw_renderer_feature.h"

void RegisterRenderingTypes() {
  static const bool registered = [] {
    PipelineCameraControl::RegisterType();
    HLCameraModify::RegisterType();
    OverdrawRendererFeature::RegisterFeatureType();
    PrefabLightmapData::RegisterType();
    Tools::SceneEditor::BakeData::RegisterType();
    BindLevelClasses();
    BindCameraControlClasses();
    return true;
  }();
  (void)registered;
}
