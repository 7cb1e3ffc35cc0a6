/*
 * Registers the render layer's asset, component and render feature types with their engine tables,
 * then binds the render classes for scripts, all in one function that works on its first call.
 */
#include "platform/render/render_types.h"

#include "platform/assets/asset.h"
#include "platform/render/camera.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/object_renderer.h"
#include "platform/render/overdraw_counter.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/render/render_lua.h"
#include "platform/render/render_objects_feature.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/render/renderer_data.h"
#include "platform/render/shader.h"

void RegisterRenderTypes() {
  // The initialiser of a function-local static runs once, even if threads race to the first call,
  // so later calls register nothing again. If a registration throws, the static stays unset and
  // the next call starts the list over.
  static const bool registered = [] {
    engine::AssetTypes::Register<engine::RenderPipelineAsset>();
    engine::AssetTypes::Register<engine::RendererData>();
    engine::AssetTypes::Register<engine::Shader>();
    engine::AssetTypes::Register<engine::Material>();
    engine::AssetTypes::Register<engine::Mesh>();
    engine::Camera::RegisterType();
    engine::CameraPipelineData::RegisterType();
    engine::ObjectRenderer::RegisterType();
    engine::OverdrawCounter::RegisterType();
    OverrideCameraRenderFeature::RegisterFeatureType();
    engine::RenderObjects::RegisterFeatureType();
    BindRenderClasses();
    return true;
  }();
  (void)registered;
}
