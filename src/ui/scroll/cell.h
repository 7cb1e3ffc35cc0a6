// The cell of the scripts' scroll view: its button selects it, and the
// selected cell hides its button. Its look follows from the scripts' cell
// position callback; the cell keeps the last position it was given.
#pragma once

#include "platform/ui/button.h"
#include "ui/scroll/kesh_cell.h"

namespace Orrin::UI {

class Cell : public KeshCell<Orrin::UI::Context> {
 public:
  static constexpr const char* kTypeName = "Orrin.UI.Cell";
  static void RegisterType();

  engine::Handle<engine::Button> button;
  float currentPosition = 0.0f;

  void Initialize() override;
  void UpdateContent(int index) override;
  void UpdatePosition(float position) override { currentPosition = position; }

 protected:
  void OnEnable() override { UpdatePosition(currentPosition); }
};

}  // namespace Orrin::UI
