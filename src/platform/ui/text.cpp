/*
 * Lays the text out as a row of quads, passes them through the object's mesh effects and keeps a
 * copy of the result for readers. The setters rebuild only on a real change, which spares effects
 * and callbacks needless runs.
 */
#include "platform/ui/text.h"

#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

namespace engine {
namespace {

// UTF-8 code points.
int Characters(const std::string& text) {
  int n = 0;
  // Bytes of the form 10xxxxxx continue a code point and are not counted, so a two-byte letter
  // counts once.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

void Text::RegisterType() {
  MaskableGraphic::RegisterType();
  NOX_COMPONENT(Text, "UI.Text", MaskableGraphic).Property("text", &Text::text, &Text::set_text);
}

void Text::set_text(const std::string& text) {
  if (text == text_) return;
  text_.assign(text);
  Rebuild();
}

void Text::set_fontSize(int size) {
  if (size == font_size_) return;
  font_size_ = size;
  Rebuild();
}

float Text::preferredWidth() const { return static_cast<float>(Characters(text_)) * static_cast<float>(font_size_) * 0.5f; }

void Text::Rebuild() {
  helper_.Clear();
  const float w = static_cast<float>(font_size_) * 0.5f;
  const float h = static_cast<float>(font_size_);
  // Adding 0.5 rounds to the nearest step: 0.5 becomes 128. Components are expected within 0 to 1.
  const Color32 tint{static_cast<uint8_t>(color.r * 255.0f + 0.5f), static_cast<uint8_t>(color.g * 255.0f + 0.5f),
                     static_cast<uint8_t>(color.b * 255.0f + 0.5f), static_cast<uint8_t>(color.a * 255.0f + 0.5f)};
  std::vector<UIVertex> quad(6);
  const int count = Characters(text_);
  for (int i = 0; i < count; ++i) {
    // At font size 14 a quad is 7 wide, so the third character starts at 14. Spaces and line
    // breaks take a quad too.
    const float x = static_cast<float>(i) * w;
    const glm::vec3 tl(x, h, 0), tr(x + w, h, 0), br(x + w, 0, 0), bl(x, 0, 0);
    const glm::vec3 corners[6] = {tl, tr, br, br, bl, tl};
    for (int k = 0; k < 6; ++k) quad[static_cast<size_t>(k)] = {corners[k], tint, {}};
    helper_.AddUIVertexTriangleStream(quad);
  }
  if (SceneObject* object = sceneObject()) {
    // Effects share one stream, so each works on what the one before it left.
    for (BaseMeshEffect* effect : object->GetComponents<BaseMeshEffect>())
      if (effect->isActiveAndEnabled()) effect->ModifyMesh(helper_);
  }
  vertices_ = helper_.stream();
  // Runs over a copy, so a callback may register another without disturbing the loop; the new one
  // first runs at the next rebuild.
  const std::vector<std::function<void()>> callbacks = rebuilt_;
  for (const auto& callback : callbacks) callback();
}

}  // namespace engine
