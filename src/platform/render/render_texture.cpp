/*
 * Keeps a process-wide pool of temporary render textures. A request reuses a free entry with an
 * equal description or adds a new one, and a release just clears the entry's flag, so the pool
 * grows to the peak demand and does not shrink.
 */
#include "platform/render/render_texture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"

namespace engine {
namespace {

// Held by pointer so that a texture's address survives the vector's growth while callers still use
// it.
struct Pooled {
  std::unique_ptr<RenderTexture> texture;
  bool inUse = false;
};

std::vector<Pooled>& Pool() {
  // The pool's targets are engine objects: asking the object table first
  // makes it outlive the pool at exit.
  static std::vector<Pooled> pool = (static_cast<void>(LiveObjectCount()), std::vector<Pooled>{});
  return pool;
}

}  // namespace

RenderTargetIdentifier RenderTargetIdentifier::Of(const RenderTexture* texture) {
  return texture ? RenderTargetIdentifier{Kind::Texture, -1, texture->Ref()} : RenderTargetIdentifier{};
}

RenderTexture* RenderTexture::GetTemporary(const RenderTextureDescriptor& descriptor) {
  if (descriptor.width < 1 || descriptor.height < 1) {
    Console::Error("GetTemporary failed: a render target of " + std::to_string(descriptor.width) + " x " +
                   std::to_string(descriptor.height) + " pixels cannot be made");
    return nullptr;
  }
  auto& pool = Pool();
  for (Pooled& p : pool) {
    // Every field must match: a free 512 x 512 target with 24 depth bits does not serve a request
    // for 0.
    if (!p.inUse && p.texture->descriptor() == descriptor) {
      p.inUse = true;
      return p.texture.get();
    }
  }
  pool.push_back({std::make_unique<RenderTexture>(descriptor), true});
  return pool.back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  // Compares addresses without reading through the argument, so releasing the same texture twice
  // changes nothing more.
  for (Pooled& p : Pool()) {
    if (p.texture.get() == texture) p.inUse = false;
  }
}

int RenderTexture::TemporaryInUseCount() {
  const auto& pool = Pool();
  return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](const Pooled& p) { return p.inUse; }));
}

}  // namespace engine
