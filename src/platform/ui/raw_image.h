// A UI element that shows a texture as it is (a render target, typically).
#pragma once

#include "platform/object/behaviour.h"
#include "platform/render/render_texture.h"

namespace engine {

class RawImage : public Behaviour {
 public:
  Handle<RenderTexture> texture;
};

}  // namespace engine
