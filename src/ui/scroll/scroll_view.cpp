/*
 * Ties selection, clicks and the platform scroller to the recycling layout of the base class. A
 * click goes from Cell through the shared Context to SelectCell and ScrollTo, which sets the
 * selection and then starts the scroller; the scroller's reports come back as UpdatePosition and
 * UpdateSelection. Initialize makes these connections and is run by the first layout, so until
 * then the view does not hear the scroller.
 */
#include "ui/scroll/scroll_view.h"

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "ui/scroll/cell.h"

namespace Orrin::UI {

void ScrollView::RegisterType() {
  NOX_COMPONENT(ScrollView, kTypeName, engine::Behaviour)
      .Field<float>("cellInterval", &ScrollView::cellInterval)
      .Field<float>("scrollOffset", &ScrollView::scrollOffset)
      .Field<bool>("loop", &ScrollView::loop)
      .Ref<engine::Transform>("cellContainer", &ScrollView::cellContainer)
      .Ref("scroller", &ScrollView::scroller)
      .Ref("cellPrefab", &ScrollView::cellPrefab);
}

void Cell::RegisterType() {
  NOX_COMPONENT(Cell, kTypeName, engine::Behaviour)
      .Ref("button", &Cell::button)
      .Field<float>("currentPosition", &Cell::currentPosition);
}

void Cell::Initialize() {
  engine::Button* b = button.Get();
  if (!b) return;
  engine::Handle<Cell> self(this);
  b->onClick.AddListener([self] {
    Cell* cell = self.Get();
    // Index is read at the click, not when the listener is added, because the pool gives the same
    // cell other items as the view scrolls.
    if (cell && cell->Context && cell->Context->OnCellClicked) cell->Context->OnCellClicked(cell->Index);
  });
}

void Cell::UpdateContent(int) {
  engine::Button* b = button.Get();
  // The parameter goes unused: the view writes Index before it calls this.
  if (b && Context) b->sceneObject()->SetActive(Context->SelectedIndex != Index);
}

void ScrollView::Initialize() {
  KeshScrollView::Initialize();
  // The callbacks hold a handle and look the view up each time, so one that outlives the view does
  // nothing.
  engine::Handle<ScrollView> self(this);
  Context.OnCellClicked = [self](int index) {
    if (ScrollView* view = self.Get()) view->SelectCell(index);
  };
  engine::Scroller* s = scroller.Get();
  if (!s) {
    engine::Console::Warning("ScrollView '" + name() + "': no scroller; the view follows only its own layouts");
    return;
  }
  s->OnValueChanged([self](float position) {
    if (ScrollView* view = self.Get()) view->UpdatePosition(position);
  });
  s->OnSelectionChanged([self](int index) {
    if (ScrollView* view = self.Get()) view->UpdateSelection(index);
  });
}

void ScrollView::UpdateSelection(int index) {
  // ScrollTo has already set the selection when the scroller reports the same index; returning
  // here keeps Refresh and the callback from running twice.
  if (Context.SelectedIndex == index) return;
  // Has to come before Refresh, since the cells compare Index with SelectedIndex to show or hide
  // their button.
  Context.SelectedIndex = index;
  Refresh();
  if (onSelectionChanged) onSelectionChanged(index);
}

void ScrollView::SetTotalCount(int count) {
  ItemsSourceCount = count;
  engine::Scroller* s = scroller.Get();
  if (count < 2) {
    // With loop on, a single item would be wrapped into every slot. A later, larger count leaves
    // loop and draggable as they are.
    loop = false;
    if (s) s->draggable = false;
  }
  Refresh();
  if (s) s->SetTotalCount(count);
}

bool ScrollView::Selectable(int index) const {
  // The bounds hold in a looping view too: from the last of 5 items SelectNextCell asks for index
  // 5 and is refused.
  return index >= 0 && index < ItemsSourceCount && index != Context.SelectedIndex;
}

void ScrollView::SelectCell(int index) { ScrollTo(index, kSelectDuration, kSelectEase); }

void ScrollView::ScrollTo(int index, float duration, int ease) {
  if (!Selectable(index)) return;
  UpdateSelection(index);
  const std::optional<engine::Ease> curve = engine::EaseFromNumber(ease);
  if (!curve) engine::Console::Error("ScrollView.ScrollTo: " + std::to_string(ease) + " is no ease number; linear is used");
  if (engine::Scroller* s = scroller.Get()) s->ScrollTo(static_cast<float>(index), duration, curve.value_or(engine::Ease::Linear));
}

}  // namespace Orrin::UI
