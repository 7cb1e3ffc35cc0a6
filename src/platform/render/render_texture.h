// A render target: pixel size, depth bits, colour format and samples per
// pixel. Nothing is drawn into it; the recording pipeline only names it.
// Temporary targets come from a pool that hands a released target of the
// same description out again instead of making a new one.
#pragma once

#include <cstdint>

#include "platform/object/object.h"
#include "platform/render/render_target.h"

namespace engine {

struct RenderTextureDescriptor {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depthBufferBits = 0;
  GraphicsFormat graphicsFormat = GraphicsFormat::R8G8B8A8_UNorm;
  int32_t msaaSamples = 1;
  bool operator==(const RenderTextureDescriptor&) const = default;
};

class RenderTexture final : public Object {
 public:
  explicit RenderTexture(const RenderTextureDescriptor& descriptor) : descriptor_(descriptor) {}

  const RenderTextureDescriptor& descriptor() const { return descriptor_; }
  int32_t width() const { return descriptor_.width; }
  int32_t height() const { return descriptor_.height; }

  // A target of that description, owned by the pool until released; null
  // (logged) for a size below 1 pixel.
  static RenderTexture* GetTemporary(const RenderTextureDescriptor& descriptor);
  // Returns a pooled target for reuse; others and null are ignored.
  static void ReleaseTemporary(RenderTexture* texture);
  // Targets handed out and not yet released (tests find leaks with it).
  static int TemporaryInUseCount();

 private:
  RenderTextureDescriptor descriptor_;
};

}  // namespace engine
