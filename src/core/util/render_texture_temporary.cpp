/*
 * Moves a pooled render target through its life: GetTemporary fills a descriptor from the
 * settings, takes a target and connects it to the image and camera, and ReleaseTemporary undoes
 * this. The texture handle is the shared state that tells whether a target is held.
 */
#include "core/util/render_texture_temporary.h"

#include <algorithm>

#include "platform/math/json_glm.h"
#include "platform/object/scene_object.h"

namespace Nox::Components {

void RenderTextureTemporary::RegisterType() {
  NOX_COMPONENT(RenderTextureTemporary, "Nox.Components.RenderTextureTemporary", engine::Behaviour)
      .Ref("Image", &RenderTextureTemporary::Image)
      .Ref("OutCamera", &RenderTextureTemporary::OutCamera)
      .Field("Size", &RenderTextureTemporary::Size)
      .Field("antiAliasing", &RenderTextureTemporary::antiAliasing)
      .Field("ColorFormat", &RenderTextureTemporary::ColorFormat)
      .Field("depthBuffer", &RenderTextureTemporary::depthBuffer);
}

void RenderTextureTemporary::GetTemporary() {
  if (texture) ReleaseTemporary();
  engine::RenderTextureDescriptor descriptor;
  descriptor.width = Size.x;
  descriptor.height = Size.y;
  // The enum values are the bit counts themselves, so AtLeast16BitsDepth passes 16; antiAliasing
  // likewise passes its sample count, with None as 1.
  descriptor.depthBufferBits = static_cast<int32_t>(depthBuffer);
  descriptor.graphicsFormat = ColorFormat;
  descriptor.msaaSamples = static_cast<int32_t>(antiAliasing);
  texture = engine::RenderTexture::GetTemporary(descriptor);
  // Only the image has a fallback, the RawImage found through GetComponent; an unset camera is
  // skipped.
  if (!Image) Image = GetComponent<engine::RawImage>();
  if (engine::RawImage* image = Image.Get()) image->texture = texture.Get();
  if (engine::Camera* camera = OutCamera.Get()) camera->targetTexture = texture;
}

void RenderTextureTemporary::ReleaseTemporary() {
  // Both users let go of the target before it returns to the pool, where it may be handed out
  // again.
  if (engine::RawImage* image = Image.Get()) image->texture = {};
  if (engine::Camera* camera = OutCamera.Get()) camera->targetTexture = {};
  if (engine::RenderTexture* held = texture.Get()) {
    engine::RenderTexture::ReleaseTemporary(held);
    texture = {};
  }
}

void RenderTextureTemporary::OnValidate() {
  // Clamping comes before the new target is taken: a width of 0 becomes 1, and 50000 becomes
  // 20000.
  Size.x = std::clamp(Size.x, 1, kMaxSize);
  Size.y = std::clamp(Size.y, 1, kMaxSize);
  if (Image && OutCamera) {
    ReleaseTemporary();
    GetTemporary();
  }
}

}  // namespace Nox::Components
