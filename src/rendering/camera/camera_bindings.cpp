// The camera control, the base/overlay switch and the overdraw view feature
// as the scripts see them.
#include "rendering/camera/camera_bindings.h"

#include "platform/lua/lua_bind.h"
#include "rendering/camera/hl_camera_modify.h"
#include "rendering/camera/pipeline_camera_control.h"
#include "rendering/overdraw/overdraw_renderer_feature.h"

// The strings are what scripts look up, so a C++ member can be renamed freely while its string
// stays the same.
void BindCameraControlClasses() {
  using engine::lua::Bind;
  using engine::lua::BindEnum;
  using Control = PipelineCameraControl;
  // The offset and field of view are bound straight to the members: a script's write reaches the
  // render feature at the control's next Update. RestCameraSettings resets the feature and not
  // these members, so on a running control the next Update writes them over the defaults again.
  Bind<Control>("PipelineCameraControl")
      .Base<engine::Behaviour>()
      .Property("pipline", &Control::pipline)
      .Property("x", &Control::x)
      .Property("y", &Control::y)
      .Property("z", &Control::z)
      .Property("fov", &Control::fov)
      .Method("InitCameraSettings", &Control::InitCameraSettings)
      .Method("RestCameraSettings", &Control::RestCameraSettings)
      .Method("SwitchRenderFeature", &Control::SwitchRenderFeature)
      .Method("WorldToScreenPoint", [](Control& c, float px, float py, float pz, float& sx, float& sy) {
        // The point is split into two float reference parameters, so no vector type has to cross
        // to the scripts.
        const glm::vec2 p = c.WorldToScreenPoint(px, py, pz);
        sx = p.x;
        sy = p.y;
      });
  BindEnum<Control::PiplineType>("PipelineCameraControl.PiplineType")
      .Value("Common", Control::PiplineType::Common)
      .Value("Brisk3d", Control::PiplineType::Brisk3d)
      .Value("MIREL", Control::PiplineType::MIREL);
  // These stand for 0 and 1, the integers SwitchRenderFeature casts back to this enum.
  BindEnum<Control::RenderFeatureType>("PipelineCameraControl.RenderFeatureType")
      .Value("BoosAndSpecial", Control::RenderFeatureType::BoosAndSpecial)
      .Value("BossOrSpecial", Control::RenderFeatureType::BossOrSpecial);
  // Both handles get a getter and no setter, and are resolved at each read, so a script sees what
  // the handle yields at that moment.
  Bind<HLCameraModify>("HLCameraModify")
      .Base<engine::Behaviour>()
      .Property("hlCamera", [](HLCameraModify& m) { return m.hlCamera.Get(); })
      .Property("additionalCameraData", [](HLCameraModify& m) { return m.additionalCameraData.Get(); })
      .Method("CameraRenderToBase", &HLCameraModify::CameraRenderToBase)
      .Method("CameraRenderToOverlay", &HLCameraModify::CameraRenderToOverlay);
  using Overdraw = OverdrawRendererFeature;
  Bind<Overdraw>("OverdrawRendererFeature")
      .Base<engine::RenderFeature>()
      .Property("layerMask", &Overdraw::layerMask)
      .Property("uniquePerspectiveLayerMask", &Overdraw::uniquePerspectiveLayerMask)
      .Property("uniquePerspectiveCameraFieldOfView", &Overdraw::uniquePerspectiveCameraFieldOfView);
}

