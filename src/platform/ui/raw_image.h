// A UI element that shows a texture as it is: a render target or a picture
// (an engine::RenderTexture or an engine::Texture2D).
#pragma once

#include "platform/object/behaviour.h"
#include "platform/render/render_texture.h"

namespace engine {

class RawImage : public Behaviour {
 public:
  static void RegisterType();
  Handle<Object> texture;
};

}  // namespace engine
