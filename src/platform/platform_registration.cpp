/*
 * Announces the engine's component classes, asset types, render features and Lua classes from one
 * explicit list that runs to completion once per process. The only state kept here is the flag
 * that marks the list as done; each call hands over to the class or binder it names. The groups
 * run in a fixed sequence: components, asset types, render features, then script bindings. A new
 * engine type gets its own line in the matching group.
 */
#include "platform/platform_registration.h"

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/assets/asset.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/pooled_audio_object.h"
#include "platform/gui/gui_behaviour.h"
#include "platform/lua/engine_bindings.h"
#include "platform/object/behaviour.h"
#include "platform/object/component.h"
#include "platform/object/transform.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/material.h"
#include "platform/render/material_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/object_renderer.h"
#include "platform/render/overdraw_counter.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/render/render_lua.h"
#include "platform/render/render_objects_feature.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/render/renderer_data.h"
#include "platform/render/shader.h"
#include "platform/render/volume.h"
#include "platform/sdk/analytics_agent.h"
#include "platform/sdk/ui_automation_agent.h"
#include "platform/timeline/director.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/maskable_graphic.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scroller.h"
#include "platform/ui/skeleton_graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_particle.h"

void RegisterPlatformTypes() {
  // The list runs inside the initialiser of a function-local static, so C++ runs it on the first
  // call and makes a concurrent caller wait until it has finished. If an exception leaves the
  // lambda, the flag stays unset and the next call starts again from the first line. Nothing
  // called below may call RegisterPlatformTypes itself: re-entering the initialiser is undefined
  // behaviour.
  static const bool registered = [] {
    // General classes come before specific ones: Component and Behaviour lead, Collider precedes
    // the box, sphere and capsule colliders, and Graphic precedes MaskableGraphic. Keep a class
    // after any class it builds on.
    engine::Component::RegisterType();
    engine::Behaviour::RegisterType();
    engine::Transform::RegisterType();
    engine::RectTransform::RegisterType();
    engine::Camera::RegisterType();
    engine::CameraPipelineData::RegisterType();
    engine::Volume::RegisterType();
    engine::ObjectRenderer::RegisterType();
    engine::OverdrawCounter::RegisterType();
    engine::Animator::RegisterType();
    engine::MaterialRenderer::RegisterType();
    engine::MeshRenderer::RegisterType();
    engine::SkinnedMeshRenderer::RegisterType();
    engine::ParticleSystem::RegisterType();
    engine::ParticleSystemRenderer::RegisterType();
    engine::Collider::RegisterType();
    engine::BoxCollider::RegisterType();
    engine::SphereCollider::RegisterType();
    engine::CapsuleCollider::RegisterType();
    engine::AudioListener::RegisterType();
    engine::PooledObject::RegisterType();
    engine::AudioObject::RegisterType();
    engine::Director::RegisterType();
    engine::GuiBehaviour::RegisterType();
    engine::Canvas::RegisterType();
    engine::CanvasGroup::RegisterType();
    engine::CanvasScaler::RegisterType();
    engine::Graphic::RegisterType();
    engine::MaskableGraphic::RegisterType();
    engine::RectMask2D::RegisterType();
    engine::Mask::RegisterType();
    engine::Image::RegisterType();
    engine::RawImage::RegisterType();
    engine::Text::RegisterType();
    engine::Button::RegisterType();
    engine::Scroller::RegisterType();
    engine::ScrollRect::RegisterType();
    engine::SkeletonGraphic::RegisterType();
    engine::UIParticle::RegisterType();
    engine::TweenEngine::RegisterType();
    engine::AnalyticsAgent::RegisterType();
    engine::UiAutomationAgent::RegisterType();
    // Asset types go through one registration template that takes the class as its argument,
    // unlike the components, which each supply a static RegisterType.
    engine::AssetTypes::Register<engine::AnimationClip>();
    engine::AssetTypes::Register<engine::RuntimeAnimatorController>();
    engine::AssetTypes::Register<engine::RenderPipelineAsset>();
    engine::AssetTypes::Register<engine::RendererData>();
    engine::AssetTypes::Register<engine::Shader>();
    engine::AssetTypes::Register<engine::Material>();
    engine::AssetTypes::Register<engine::TimelineAsset>();
    engine::AssetTypes::Register<engine::Mesh>();
    engine::AssetTypes::Register<engine::VolumeProfile>();
    OverrideCameraRenderFeature::RegisterFeatureType();
    engine::RenderObjects::RegisterFeatureType();
    // Script bindings come after the type registrations, so a binder can count on the types above
    // being registered already.
    BindRenderClasses();
    engine::lua::BindEngineClasses();
    return true;
  }();
  (void)registered;
}
