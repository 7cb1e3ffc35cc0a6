/*
 * These debug options drive engine-wide state: the frame-rate target, the render buffer scale and
 * the renderer each camera uses. OnStartup makes one instance and hands it to the debug console
 * with a description whose accessors call back into it. The overdraw switch first changes the
 * cameras' renderers and then starts or stops the statistics. Each camera's former renderer index
 * is kept by instance id, so switching off can put it back.
 */
#include "diagnostics/base_debug_options.h"

#include "platform/engine/target_frame_rate.h"
#include "platform/object/scene_object.h"
#include "diagnostics/overdraw_view.h"
#include "platform/render/camera.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/scalable_buffer_manager.h"
#include "platform/text/format.h"

namespace Nox::Debugging {
namespace {

constexpr const char* kCategory = "1.0 - 通用设置";
constexpr const char* kPreviewCamera = "Preview Camera";

// Gives null when there is neither a live counter nor a main camera.
engine::OverdrawCounter* CounterFor(const OverdrawStatistics& statistics) {
  // A live counter of our own is kept even when the main camera changed.
  if (engine::OverdrawCounter* own = statistics.counter()) return own;
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->sceneObject()->AddComponent<engine::OverdrawCounter>() : nullptr;
}

}  // namespace

DebugOptions::~DebugOptions() {
  // The callback is registered with the pipeline, not owned by this object, so it would stay there
  // after the object is gone.
  if (cameraCallback_) engine::RenderPipeline::RemoveBeginCameraRendering(cameraCallback_);
}

void DebugOptions::OnStartup() {
  auto options = std::make_shared<DebugOptions>();
  // _current is a plain pointer and keeps nothing alive; it is valid only while a shared pointer
  // to the options exists.
  _current = options.get();
  engine::DebugConsole::AddOptionContainer(options, Describe(options));
}

// The enum has int as its fixed underlying type, so a target of 45 converts to a valid value
// without a name and back to 45.
FPSLevelEnum DebugOptions::FPSLevel() const { return static_cast<FPSLevelEnum>(engine::TargetFrameRate::value()); }
void DebugOptions::set_FPSLevel(FPSLevelEnum level) { engine::TargetFrameRate::set_value(static_cast<int>(level)); }

void DebugOptions::set_OverDrawMode(bool value) {
  _overDrawMode = value;
  SetOverDrawMode(value, 0);
  SetOverdrawStatistics(value);
}

void DebugOptions::set_ResolutionScale(float value) {
  // Without dynamic resolution mode the value is dropped, not stored for later. An unchanged value
  // skips the buffer resize. Toggling the mode itself resizes nothing.
  if (!_dynamicResolutionMode || value == _resolutionScale) return;
  _resolutionScale = value;
  engine::ScalableBufferManager::ResizeBuffers(value, value);
}

void DebugOptions::SetOverDrawMode(bool active, int /*index*/) {
  // A copy: switching a camera's renderer changes nothing of the list, but
  // the list is the pipeline's own.
  const std::vector<engine::Handle<engine::Camera>> cameras = engine::Camera::allCameras();
  // A non-zero id means the callback is in place, so switching on twice registers it once.
  if (active && !cameraCallback_) {
    engine::Handle<DebugOptions> self(this);
    cameraCallback_ = engine::RenderPipeline::AddBeginCameraRendering([self](engine::RenderContext&, engine::Camera& camera) {
      DebugOptions* options = self.Get();
      if (!options || camera.cameraType != engine::CameraType::Game || camera.name() == kPreviewCamera) return;
      // A camera already in the map is passed over; otherwise its next render during the view
      // would record the overdraw renderer as its own, and switching off could not restore it.
      if (options->_cameraRenderIndexMap.count(camera.GetInstanceID())) return;
      options->_cameraRenderIndexMap[camera.GetInstanceID()] = OverdrawView::RendererIndexOf(camera);
      OverdrawView::SetRendererIndex(camera, OverdrawView::RendererIndex());
    });
  } else if (!active && cameraCallback_) {
    engine::RenderPipeline::RemoveBeginCameraRendering(cameraCallback_);
    cameraCallback_ = 0;
  }
  for (const auto& handle : cameras) {
    engine::Camera* camera = handle.Get();
    if (!camera) continue;
    if (active) {
      // The index must be read before the next line overwrites it.
      _cameraRenderIndexMap[camera->GetInstanceID()] = OverdrawView::RendererIndexOf(*camera);
      OverdrawView::SetRendererIndex(*camera, OverdrawView::RendererIndex());
    } else if (const auto it = _cameraRenderIndexMap.find(camera->GetInstanceID()); it != _cameraRenderIndexMap.end()) {
      // Cameras without a saved index are left alone, as this view did not switch them.
      OverdrawView::SetRendererIndex(*camera, it->second);
    }
  }
}

void DebugOptions::SetOverdrawStatistics(bool active) {
  // The formatter reads OverdrawThreshold at each call, so a changed threshold applies to the next
  // value without restarting the statistics.
  statistics_.Set(active, CounterFor(statistics_), [this](float overdraw) { return OverdrawText(overdraw); });
}

engine::DebugValue DebugOptions::OverdrawText(float overdraw) const {
  // The comparison uses the unrounded value. With the threshold at 5, an overdraw of 4.96 is shown
  // as "5.0" but not in red, while 5 itself is red.
  if (overdraw >= OverdrawThreshold) return engine::Format("<color=red>{0}</color>", overdraw);
  return engine::Format("{0:f1}", overdraw);
}

engine::DebugOptionsDescription DebugOptions::Describe(const std::shared_ptr<DebugOptions>& options) {
  // The accessors capture this plain pointer, so the description does not keep the options alive
  // and its functions must not run after they are gone.
  DebugOptions* o = options.get();
  engine::DebugOptionsDescription d;
  engine::DebugOption fps{"FPSLevel", kCategory, "设置帧率"};
  // These pairs repeat the values of FPSLevelEnum by hand; a level added there needs an entry here
  // too.
  fps.enumValues = {{"Default", -1}, {"Low", 30}, {"High", 60}};
  fps.get = [o] { return engine::DebugValue(static_cast<int>(o->FPSLevel())); };
  fps.set = [o](const engine::DebugValue& v) { o->set_FPSLevel(static_cast<FPSLevelEnum>(engine::DebugValueAs<int>(v))); };
  d.properties.push_back(std::move(fps));

  engine::DebugOption overdraw{"OverDrawMode", kCategory, "OverDraw模式"};
  overdraw.get = [o] { return engine::DebugValue(o->OverDrawMode()); };
  overdraw.set = [o](const engine::DebugValue& v) { o->set_OverDrawMode(engine::DebugValueAs<bool>(v)); };
  d.properties.push_back(std::move(overdraw));

  engine::DebugOption dynamic{"DynamicResolutionMode", kCategory, "动态分辨率"};
  dynamic.get = [o] { return engine::DebugValue(o->DynamicResolutionMode()); };
  dynamic.set = [o](const engine::DebugValue& v) { o->set_DynamicResolutionMode(engine::DebugValueAs<bool>(v)); };
  d.properties.push_back(std::move(dynamic));

  engine::DebugOption scale{"ResolutionScale", kCategory, "动态分辨率缩放系数", 0.3f, 1.5f, 0.1f};
  scale.get = [o] { return engine::DebugValue(o->ResolutionScale()); };
  scale.set = [o](const engine::DebugValue& v) { o->set_ResolutionScale(engine::DebugValueAs<float>(v)); };
  d.properties.push_back(std::move(scale));

  engine::DebugOption threshold{"OverdrawThreshold", kCategory, "OverDraw阈值", 5.0f, 20.0f, 1.0f};
  threshold.get = [o] { return engine::DebugValue(o->OverdrawThreshold); };
  threshold.set = [o](const engine::DebugValue& v) { o->OverdrawThreshold = engine::DebugValueAs<float>(v); };
  d.properties.push_back(std::move(threshold));

  // Both entries have an empty callable. The number before the braces equals the method's
  // parameter count: two here, one for the statistics.
  d.methods.push_back({"SetOverDrawMode", kCategory, "", 0, 2, {}});
  d.methods.push_back({"SetOverdrawStatistics", kCategory, "", 0, 1, {}});
  return d;
}

}  // namespace Nox::Debugging
