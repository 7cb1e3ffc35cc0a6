/*
 * Rewrites a text's vertex stream on its way to the canvas: it is read out, coloured by corner,
 * doubled if a shadow is wanted, and put back in place of the old one.
 */
#include "ui/effects/text_gradient.h"

#include <cmath>
#include <string>

#include "platform/console/console.h"
#include "platform/math/json_glm.h"
#include "platform/object/component_registry.h"

namespace {

// Which corners of a character take the top colour, by direction.
constexpr bool kTop[4][6] = {
    {true, true, false, false, false, true},   // horizontal: top edge
    {true, false, false, false, true, true},   // vertical: left edge
    {true, false, true, true, false, true},    // top-left to bottom-right diagonal
    {false, true, false, false, true, false},  // bottom-left to top-right diagonal
};

// Clamps before scaling, so values outside 0 to 1 cannot wrap: 0.5 gives 128 and 1.7 gives 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void TextGradient::RegisterType() {
  NOX_COMPONENT(TextGradient, kTypeName, engine::Behaviour)
      .Field("gradientDirection", &TextGradient::gradientDirection)
      .Field("useEffect", &TextGradient::useEffect)
      .Field("effectColor", &TextGradient::effectColor)
      .Field("effectDistance", &TextGradient::effectDistance);
}

void TextGradient::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  vh.GetUIVertexStream(vertices_);
  engine::Console::Log("TextGradient: " + std::to_string(vertices_.size()) + " vertices");
  if (!mesh) mesh = std::make_unique<engine::Mesh>();
  // Filled before the colours change, so mesh keeps the incoming geometry.
  vh.FillMesh(*mesh);
  const int direction = static_cast<int>(gradientDirection);
  // A direction outside the table leaves the incoming colours alone.
  if (direction >= 0 && direction < 4) {
    for (size_t i = 0; i < vertices_.size(); ++i)
      vertices_[i].color = kTop[direction][i % DefautlVertexNumPerFont] ? topColor : bottomColor;
  }
  if (useEffect) {
    // Fixed before the stream grows, so copies are not copied again. Twelve vertices become 24: 0
    // to 11 turn into the shadow, 12 to 23 hold the text.
    const size_t count = vertices_.size();
    vertices_.reserve(count * 2);
    const engine::Color32 shadow{Byte(effectColor.r), Byte(effectColor.g), Byte(effectColor.b), Byte(effectColor.a)};
    for (size_t i = 0; i < count; ++i) {
      vertices_.push_back(vertices_[i]);
      vertices_[i].position += glm::vec3(effectDistance, 0.0f);
      vertices_[i].color = shadow;
    }
  }
  vh.Clear();
  vh.AddUIVertexTriangleStream(vertices_);
}
