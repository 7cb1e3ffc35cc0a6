// The text effects for the scripts. Colours cross as four numbers 0..1
// (`gradient:SetTopColorXYZW(1, 1, 1, 1)`); the mesh is read only.
#include <cmath>

#include "platform/lua/lua_bind.h"
#include "ui/effects/clip_proxy.h"
#include "ui/effects/kesh_mask.h"
#include "ui/effects/text_auto_scale.h"
#include "ui/effects/text_gradient.h"
#include "ui/ui_bindings.h"

namespace {

engine::Color32 ToColor32(float r, float g, float b, float a) {
  // Clamping comes first because a value above 1 would not fit the byte: 1.2 becomes 255 and -0.5
  // becomes 0. In between, lround picks the nearest step, so 0.5 gives 127.5 and ends as 128.
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(r), byte(g), byte(b), byte(a)};
}

}  // namespace

void BindEffectClasses() {
  using engine::lua::Bind;
  engine::lua::BindEnum<GradientDirection>("GradientDirection")
      .Value("Horizontal", GradientDirection::Horizontal)
      .Value("Vertical", GradientDirection::Vertical)
      .Value("LeftUpToRightDown", GradientDirection::LeftUpToRightDown)
      .Value("LeftDownToRightUp", GradientDirection::LeftDownToRightUp);
  // With only a getter bound, scripts can read the count but not set it.
  Bind<engine::Mesh>("engine.Mesh")
      .Base<engine::Object>()
      .Property("vertexCount", [](engine::Mesh& m) { return static_cast<int>(m.vertices.size()); });
  // The top and bottom colours pass through ToColor32 and are stored as bytes, while the effect
  // colour is stored as the floats given, with no clamping here. `mesh` hands out a plain pointer,
  // so the effect's own smart pointer goes on holding the mesh.
  Bind<TextGradient>("TextGradient")
      .Base<engine::Behaviour>()
      .Property("gradientDirection", &TextGradient::gradientDirection)
      .Property("useEffect", &TextGradient::useEffect)
      .Property("mesh", [](TextGradient& t) { return t.mesh.get(); })
      .Method("SetTopColorXYZW",
              [](TextGradient& t, float r, float g, float b, float a) { t.topColor = ToColor32(r, g, b, a); })
      .Method("SetBottomColorXYZW",
              [](TextGradient& t, float r, float g, float b, float a) { t.bottomColor = ToColor32(r, g, b, a); })
      .Method("SetEffectColorXYZW",
              [](TextGradient& t, float r, float g, float b, float a) { t.effectColor = {r, g, b, a}; })
      .Method("SetEffectDistanceXY", [](TextGradient& t, float x, float y) { t.effectDistance = {x, y}; });
  Bind<TextAutoScale>("TextAutoScale").Base<engine::Behaviour>();
  // This class and engine.Mask are bound ahead of ClipProxy and KeshMask, which name them as their
  // bases.
  Bind<engine::MaskableGraphic>("engine.MaskableGraphic").Base<engine::Graphic>();
  Bind<engine::Mask>("engine.Mask").Base<engine::Behaviour>().Property("showMaskGraphic", &engine::Mask::showMaskGraphic);
  Bind<KeshMask>("KeshMask")
      .Base<engine::Mask>()
      .Property("targetRectTransform", &KeshMask::targetRectTransform);
  // The lambdas pack four numbers into a rectangle, so scripts need no rectangle type. A call from
  // a script takes the same path as one from the clipping parent: it reaches the listed graphics
  // and raises the event.
  Bind<ClipProxy>("ClipProxy")
      .Base<engine::MaskableGraphic>()
      .Method("Init", &ClipProxy::Init)
      .Method("Cull", [](ClipProxy& c, float x, float y, float w, float h, bool valid) { c.Cull({x, y, w, h}, valid); })
      .Method("SetClipRect",
              [](ClipProxy& c, float x, float y, float w, float h, bool valid) { c.SetClipRect({x, y, w, h}, valid); })
      .Event("onCull", &ClipProxy::onCull)
      .Event("onSetClipRect", &ClipProxy::onSetClipRect);
  // The font size is written through its setter instead of the field, and the preferred width has
  // a getter only.
  Bind<engine::Text>("engine.Text")
      .Property("fontSize", &engine::Text::fontSize, &engine::Text::set_fontSize)
      .Property("preferredWidth", &engine::Text::preferredWidth);
}
