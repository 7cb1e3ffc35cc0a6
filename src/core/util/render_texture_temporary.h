// A temporary render target shown in a raw-image element and fed by a
// camera: taken from the pool when the component wakes, given back when it is
// destroyed. Changing the settings in an editor clamps the size and, when
// both ends are set, takes a new target.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/object/behaviour.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/ui/raw_image.h"

namespace Nox::Components {

enum class AntiAliasing : int32_t { None = 1, _2Samples = 2, _4Samples = 4, _8Samples = 8 };
enum class DepthBuffer : int32_t { NoDepthBuffer = 0, AtLeast16BitsDepth = 16, AtLeast24BitsDepth = 24 };

class RenderTextureTemporary : public engine::Behaviour {
 public:
  static void RegisterType();
  static constexpr int32_t kMaxSize = 20000;

  engine::Handle<engine::RawImage> Image;
  engine::Handle<engine::RenderTexture> texture;
  engine::Handle<engine::Camera> OutCamera;
  glm::ivec2 Size{100, 100};
  AntiAliasing antiAliasing = AntiAliasing::None;
  engine::GraphicsFormat ColorFormat = engine::GraphicsFormat::R16G16B16A16_SFloat;
  DepthBuffer depthBuffer = DepthBuffer::NoDepthBuffer;

  // A target held from before is given back first, so a second call never
  // strands a pooled target.
  void GetTemporary();
  void ReleaseTemporary();
  // What an editor calls after its settings changed.
  void OnValidate();

 protected:
  void Awake() override { GetTemporary(); }
  void OnDestroy() override { ReleaseTemporary(); }
};

}  // namespace Nox::Components
