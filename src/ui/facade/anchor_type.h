// Anchor presets of a rect transform, shared with the scripts by value and
// by name (the spellings are the scripts').
#pragma once

#include "platform/ui/rect_transform.h"

namespace Orrin::UI {

enum class AnchorType {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottonCenter = 7,
  BottomRight = 8,
  BottomStretch = 9,
  VertStretchLeft = 10,
  VertStretchRight = 11,
  VertStretchCenter = 12,
  HorStretchTop = 13,
  HorStretchMiddle = 14,
  HorStretchBottom = 15,
  StretchAll = 16,
};

// Sets the preset's anchors, then zeroes both offsets, so the rect fills its
// anchor rectangle exactly. BottomStretch and values outside the enumeration
// set no anchors and only zero the offsets.
void SetAnchor(engine::RectTransform& rect, AnchorType anchorType);

}  // namespace Orrin::UI
