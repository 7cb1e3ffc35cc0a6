// Vectors of four floats cross as arrays {x, y, z, w}.
#include "platform/render/render_lua.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lua/lua_bind.h"
#include "platform/render/camera.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/material.h"
#include "platform/render/object_renderer.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/render/renderer_data.h"

namespace {

using engine::lua::Bind;
using engine::lua::BindEnum;

// The array is a copy: a script that changes one element has to assign the whole array back.
std::vector<float> ToArray(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

// Throws on a wrong length before the caller has stored anything, so the old value stays. Three
// numbers given to Material.SetColor fail with "Material.SetColor: four numbers expected".
glm::vec4 FromArray(const std::vector<float>& a, const char* where) {
  if (a.size() != 4) throw std::runtime_error(std::string(where) + ": four numbers expected");
  return {a[0], a[1], a[2], a[3]};
}

void BindCameraClasses() {
  BindEnum<engine::CameraType>("engine.CameraType")
      .Value("Game", engine::CameraType::Game)
      .Value("SceneView", engine::CameraType::SceneView)
      .Value("Preview", engine::CameraType::Preview)
      .Value("Reflection", engine::CameraType::Reflection);
  Bind<engine::Camera>("engine.Camera")
      .Property("cameraType", &engine::Camera::cameraType)
      .Property("depth", &engine::Camera::depth)
      .Property("fieldOfView", &engine::Camera::fieldOfView)
      .Property("nearClipPlane", &engine::Camera::nearClipPlane)
      .Property("farClipPlane", &engine::Camera::farClipPlane)
      .Property("orthographic", &engine::Camera::orthographic)
      .Property("orthographicSize", &engine::Camera::orthographicSize);
  BindEnum<engine::CameraRenderType>("engine.CameraRenderType")
      .Value("Base", engine::CameraRenderType::Base)
      .Value("Overlay", engine::CameraRenderType::Overlay);
  using Data = engine::CameraPipelineData;
  Bind<Data>("engine.CameraPipelineData")
      .Base<engine::Component>()
      .Property("renderType", &Data::renderType)
      .Property("rendererIndex", &Data::rendererIndex)
      .Property("volumeLayerMask", &Data::volumeLayerMask)
      .Property("renderPostProcessing", &Data::renderPostProcessing)
      .Property(
          "cameraStack",
          [](Data& d) {
            // Empty entries are left out, so the array can be shorter than the stack and its
            // positions need not match: a stack of three whose second camera is gone gives an
            // array of two.
            std::vector<engine::Camera*> out;
            for (const auto& c : d.cameraStack) {
              if (c) out.push_back(c.Get());
            }
            return out;
          },
          [](Data& d, std::vector<engine::Camera*> cameras) {
            // Replaces the whole stack. A script adds a camera by reading the array, extending it
            // and assigning it back, which also drops the empty entries the getter skipped.
            d.cameraStack.assign(cameras.begin(), cameras.end());
          })
      .Method("SetRenderer", &Data::SetRenderer);
}

void BindObjectRendererClass() {
  using engine::ObjectRenderer;
  // Makes the getter and setter of one vector member, so that both properties convert and check
  // alike. The lambdas hold the member pointer and the text pointer by value and stay valid after
  // this function returns, provided the text is a literal.
  const auto vector = [](glm::vec4 ObjectRenderer::*member, const char* where) {
    return std::pair{[member](ObjectRenderer& r) { return ToArray(r.*member); },
                     [member, where](ObjectRenderer& r, std::vector<float> v) { r.*member = FromArray(v, where); }};
  };
  const auto [getOffset, setOffset] = vector(&ObjectRenderer::lightmapScaleOffset, "ObjectRenderer.lightmapScaleOffset");
  const auto [getRealtime, setRealtime] =
      vector(&ObjectRenderer::realtimeLightmapScaleOffset, "ObjectRenderer.realtimeLightmapScaleOffset");
  Bind<ObjectRenderer>("engine.ObjectRenderer")
      .Base<engine::Component>()
      .Property("lightmapIndex", &ObjectRenderer::lightmapIndex)
      .Property("lightmapScaleOffset", getOffset, setOffset)
      .Property("realtimeLightmapIndex", &ObjectRenderer::realtimeLightmapIndex)
      .Property("realtimeLightmapScaleOffset", getRealtime, setRealtime);
}

void BindPipelineClasses() {
  using Asset = engine::RenderPipelineAsset;
  // The renderer count has a getter only and is the length of the list, empty entries included.
  Bind<Asset>("engine.RenderPipelineAsset")
      .Base<engine::Asset>()
      .Property("renderScale", &Asset::renderScale)
      .Property("m_UsePost", &Asset::m_UsePost)
      .Property("m_DefaultRendererIndex", &Asset::m_DefaultRendererIndex)
      .Property("rendererCount", [](Asset& a) { return static_cast<int>(a.m_RendererDataList.size()); });
  // SetActive writes the same field as isActive; SetupPasses reads it, so a change counts from the
  // next camera set up. Create is virtual, so calling it through this binding runs the feature's
  // own override and rebuilds its passes from the current settings.
  Bind<engine::RenderFeature>("engine.RenderFeature")
      .Base<engine::Object>()
      .Property("isActive", &engine::RenderFeature::isActive)
      .Method("SetActive", [](engine::RenderFeature& f, bool active) { f.isActive = active; })
      .Method("Create", &engine::RenderFeature::Create);
  Bind<engine::RendererData>("engine.RendererData")
      .Base<engine::Asset>()
      .Property("rendererFeatures", [](engine::RendererData& d) {
        std::vector<engine::RenderFeature*> out;
        // Null entries are kept, unlike in cameraStack, so positions match the asset's list.
        for (const auto& f : d.rendererFeatures) out.push_back(f.get());
        return out;
      });
  Bind<engine::Shader>("engine.Shader")
      .Base<engine::Asset>()
      .Static("PropertyToID", &engine::Shader::PropertyToID)
      .Static("Find", [](std::string_view name) { return engine::Shader::Find(name).get(); })
      .Property("passCount", &engine::Shader::passCount)
      .Property("renderQueue", &engine::Shader::renderQueue);
}

void BindMaterialClass() {
  using engine::Material;
  using engine::Shader;
  // Scripts give properties and keywords by name, and each call turns the name into an id with
  // PropertyToID, the same function the C++ code uses, so both sides reach the same value. A
  // script that holds an id from Shader.PropertyToID cannot pass it to these methods.
  Bind<Material>("engine.Material")
      .Base<engine::Asset>()
      .Property("shader", &Material::shader)
      .Property("renderQueue", &Material::renderQueue, &Material::set_renderQueue)
      .Property("passCount", &Material::passCount)
      .Method("FindPass", &Material::FindPass)
      .Method("HasProperty", [](Material& m, std::string_view name) { return m.HasProperty(Shader::PropertyToID(name)); })
      .Method("SetFloat", [](Material& m, std::string_view name, float v) { m.SetFloat(Shader::PropertyToID(name), v); })
      .Method("GetFloat", [](Material& m, std::string_view name) { return m.GetFloat(Shader::PropertyToID(name)); })
      .Method("SetVector",
              [](Material& m, std::string_view name, std::vector<float> v) {
                // The conversion runs first, so a wrong length throws without touching the
                // material.
                m.SetVector(Shader::PropertyToID(name), FromArray(v, "Material.SetVector"));
              })
      .Method("GetVector",
              [](Material& m, std::string_view name) { return ToArray(m.GetVector(Shader::PropertyToID(name))); })
      .Method("SetColor",
              [](Material& m, std::string_view name, std::vector<float> v) {
                // Alpha has to be given: an array of three components is refused.
                m.SetColor(Shader::PropertyToID(name), FromArray(v, "Material.SetColor"));
              })
      .Method("GetColor",
              [](Material& m, std::string_view name) { return ToArray(m.GetColor(Shader::PropertyToID(name))); })
      .Method("SetTexture",
              [](Material& m, std::string_view name, engine::Object* t) { m.SetTexture(Shader::PropertyToID(name), t); })
      .Method("GetTexture", [](Material& m, std::string_view name) { return m.GetTexture(Shader::PropertyToID(name)); })
      .Method("EnableKeyword", [](Material& m, std::string_view k) { m.EnableKeyword(Shader::PropertyToID(k)); })
      .Method("DisableKeyword", [](Material& m, std::string_view k) { m.DisableKeyword(Shader::PropertyToID(k)); })
      .Method("IsKeywordEnabled",
              [](Material& m, std::string_view k) { return m.IsKeywordEnabled(Shader::PropertyToID(k)); });
}

void BindOverrideCameraClasses() {
  using Feature = OverrideCameraRenderFeature;
  // The mask is copied when the passes are built, so a script that changes it has to call Create
  // on the feature afterwards.
  Bind<Feature::FilterSettings>("OverrideCameraRenderFeature.FilterSettings")
      .Base<engine::Object>()
      .Property("layerMask", &Feature::FilterSettings::layerMask);
  // The passes refer to this very object, so a new offset or field of view shows at their next
  // Execute without a Create.
  Bind<Feature::CameraSettings>("OverrideCameraRenderFeature.CameraSettings")
      .Base<engine::Object>()
      .Property(
          "offset", [](Feature::CameraSettings& c) { return ToArray(c.offset); },
          [](Feature::CameraSettings& c, std::vector<float> v) {
            c.offset = FromArray(v, "CameraSettings.offset");
          })
      .Property("cameraFieldOfView", &Feature::CameraSettings::cameraFieldOfView);
  // The event crosses as a plain integer, so a script can also use values between the named ones.
  // With _event 460 and eventOffset 10 the transparent pass lands on 450 after the next Create,
  // just ahead of the renderer's own transparent stage. The two nested settings are returned by
  // address, so writing to their fields changes this object and not a copy.
  Bind<Feature::Settings>("OverrideCameraRenderFeature.Settings")
      .Base<engine::Object>()
      .Property(
          "_event", [](Feature::Settings& s) { return static_cast<int32_t>(s._event); },
          [](Feature::Settings& s, int32_t e) { s._event = static_cast<engine::RenderPassEvent>(e); })
      .Property("eventOffset", &Feature::Settings::eventOffset)
      .Property("filteringSettings", [](Feature::Settings& s) { return &s.filteringSettings; })
      .Property("cameraSettings", [](Feature::Settings& s) { return &s.cameraSettings; });
  // The settings are handed out by address as well and live inside the feature, so the pointer is
  // good only as long as the feature exists. A new passTag reaches the passes at the next Create.
  Bind<Feature>("OverrideCameraRenderFeature")
      .Base<engine::RenderFeature>()
      .Property("settings", [](Feature& f) { return &f.settings; })
      .Property("passTag", &Feature::passTag);
}

}  // namespace

void BindRenderClasses() {
  // The static's initialiser runs the binders once, and later calls do nothing. A thread that
  // arrives during the first call waits for it to finish. If a binder throws, the static stays
  // uninitialised and the next call starts again with the first binder.
  static const bool bound = [] {
    BindCameraClasses();
    BindObjectRendererClass();
    BindPipelineClasses();
    BindMaterialClass();
    BindOverrideCameraClasses();
    return true;
  }();
  (void)bound;
}
