// The state a scroll view shares with its cells. `Context` (selection and
// click) is an engine object so the scripts can read and change it;
// `NullContext` is the empty one of views that share nothing.
#pragma once

#include <functional>

#include "platform/object/object.h"

namespace Orrin::UI {

class Context : public engine::Object {
 public:
  static constexpr const char* kTypeName = "Orrin.UI.Context";
  int SelectedIndex = -1;
  std::function<void(int)> OnCellClicked;
};

struct NullContext {
  static constexpr const char* kTypeName = "Orrin.UI.NullContext";
};

}  // namespace Orrin::UI
