// The recycling scroll view the scripts use: a selection shared with the
// cells, cell clicks that select, and scrolling to an index through the
// platform scroller that drives the position. Lua is told which item a cell
// now shows (cell load) and where each visible cell stands (cell position).
#pragma once

#include <functional>

#include "platform/object/scene_object.h"
#include "platform/ui/scroller.h"
#include "ui/scroll/kesh_scroll_view.h"

namespace Orrin::UI {

class ScrollView : public KeshScrollView<Orrin::UI::Context> {
 public:
  static constexpr const char* kTypeName = "Orrin.UI.ScrollView";
  static void RegisterType();
  // The ease of `SelectCell`'s scroll (ease-out cubic) and its length.
  static constexpr int kSelectEase = 14;
  static constexpr float kSelectDuration = 0.35f;

  engine::Handle<engine::Scroller> scroller;
  engine::Handle<engine::SceneObject> cellPrefab;
  std::function<void(int)> onSelectionChanged;

  engine::SceneObject* CellPrefab() const override { return cellPrefab.Get(); }
  void Initialize() override;

  void SetTotalCount(int count);
  void SelectCell(int index);
  // `ease` is the scroller's ease number (0 to 30).
  void ScrollTo(int index, float duration, int ease);
  void SelectNextCell() { SelectCell(Context.SelectedIndex + 1); }
  void SelectPrevCell() { SelectCell(Context.SelectedIndex - 1); }
  void OnCellLoad(CellLoadHandler callback) { OnCellLoadHandler = std::move(callback); }
  void OnCellPosition(CellPositionHandler callback) { OnCellPositionHandler = std::move(callback); }
  void OnSelectionChanged(std::function<void(int)> callback) { onSelectionChanged = std::move(callback); }

 private:
  void UpdateSelection(int index);
  bool Selectable(int index) const;
};

}  // namespace Orrin::UI
