/*
 * Looks up a pair of minimum and maximum anchors by the preset's number and applies it to a rect
 * transform. The table's order must match the enumeration.
 */
#include "ui/facade/anchor_type.h"

#include <array>
#include <optional>
#include <utility>

namespace Orrin::UI {
namespace {

using Anchors = std::pair<glm::vec2, glm::vec2>;

// Indexed by the enumeration's value; BottomStretch has no anchors of its own.
const std::array<std::optional<Anchors>, 17> kPresets = {{
    Anchors{{0.0f, 1.0f}, {0.0f, 1.0f}},
    Anchors{{0.5f, 1.0f}, {0.5f, 1.0f}},
    Anchors{{1.0f, 1.0f}, {1.0f, 1.0f}},
    Anchors{{0.0f, 0.5f}, {0.0f, 0.5f}},
    Anchors{{0.5f, 0.5f}, {0.5f, 0.5f}},
    Anchors{{1.0f, 0.5f}, {1.0f, 0.5f}},
    Anchors{{0.0f, 0.0f}, {0.0f, 0.0f}},
    Anchors{{0.5f, 0.0f}, {0.5f, 0.0f}},
    Anchors{{1.0f, 0.0f}, {1.0f, 0.0f}},
    std::nullopt,
    Anchors{{0.0f, 0.0f}, {0.0f, 1.0f}},
    Anchors{{1.0f, 0.0f}, {1.0f, 1.0f}},
    Anchors{{0.5f, 0.0f}, {0.5f, 1.0f}},
    Anchors{{0.0f, 1.0f}, {1.0f, 1.0f}},
    Anchors{{0.0f, 0.5f}, {1.0f, 0.5f}},
    Anchors{{0.0f, 0.0f}, {1.0f, 0.0f}},
    Anchors{{0.0f, 0.0f}, {1.0f, 1.0f}},
}};

}  // namespace

void SetAnchor(engine::RectTransform& rect, AnchorType anchorType) {
  // A negative value turns into a huge index, so the single upper bound check below rejects it
  // too.
  const auto index = static_cast<size_t>(anchorType);
  if (index < kPresets.size() && kPresets[index]) {
    rect.anchorMin = kPresets[index]->first;
    rect.anchorMax = kPresets[index]->second;
  }
  // With both anchors on one point, as in TopRight, zero offsets leave a rect of no size;
  // StretchAll makes it cover its parent.
  rect.set_offsetMax({0.0f, 0.0f});
  rect.set_offsetMin({0.0f, 0.0f});
}

}  // namespace Orrin::UI
