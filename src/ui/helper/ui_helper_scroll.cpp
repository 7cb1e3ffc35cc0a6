// The facade's shortcuts to a scroll view on the target's object, and to
// the black lists of the skeleton graphics and UI particles.
#include "platform/ui/skeleton_graphic.h"
#include "platform/ui/ui_particle.h"
#include "ui/helper/ui_helper.h"
#include "ui/scroll/scroll_view.h"

namespace Orrin::UI {
namespace {

// Each wrapper below that takes a target looks its view up through here at call time, so no
// pointer is kept that could outlive the component. A null result makes the forwarding wrappers do
// nothing, without a log line.
ScrollView* ViewOf(engine::Object* target) { return UIHelper::GetComponent<ScrollView>(target); }

}  // namespace

// The out parameter is overwritten on failure too: after false, view is null and not what the
// caller had put there.
bool UIHelper::TryGetScrollView(engine::Object* target, ScrollView*& view) {
  view = ViewOf(target);
  return view != nullptr;
}

// The callback is moved on only when a view was found; otherwise it is dropped with the parameter,
// so the view has to exist before handlers are added.
void UIHelper::AddCellLoad(engine::Object* target, std::function<void(engine::SceneObject*, int)> callback) {
  if (ScrollView* view = ViewOf(target)) view->OnCellLoad(std::move(callback));
}

void UIHelper::AddCellPosition(engine::Object* target, std::function<void(engine::SceneObject*, float)> callback) {
  if (ScrollView* view = ViewOf(target)) view->OnCellPosition(std::move(callback));
}

void UIHelper::AddSelectionChanged(engine::Object* target, std::function<void(int)> callback) {
  if (ScrollView* view = ViewOf(target)) view->OnSelectionChanged(std::move(callback));
}

// The count goes through unchecked; limits are left to the view, as they are for the index in
// SelectCell and ScrollTo.
void UIHelper::SetCellTotalCount(engine::Object* target, int count) {
  if (ScrollView* view = ViewOf(target)) view->SetTotalCount(count);
}

void UIHelper::SelectCell(engine::Object* target, int index) {
  if (ScrollView* view = ViewOf(target)) view->SelectCell(index);
}

void UIHelper::ScrollTo(engine::Object* target, int index, float duration, int ease) {
  if (ScrollView* view = ViewOf(target)) view->ScrollTo(index, duration, ease);
}

// This and the wrappers below call static functions and take no target, so they are not tied to
// one object or scroll view.
void UIHelper::AddToBlackSkeleton(const std::string& name) { engine::SkeletonGraphic::AddToBlackSkeleton(name); }
void UIHelper::RemoveFromBlackSkeleton(const std::string& name) { engine::SkeletonGraphic::RemoveFromBlackSkeleton(name); }
void UIHelper::ClearBlackSkeleton() { engine::SkeletonGraphic::ClearBlackSkeleton(); }
void UIHelper::AddToBlackParticle(const std::string& name) { engine::UIParticle::AddToBlackParticle(name); }
void UIHelper::RemoveFromBlackParticle(const std::string& name) { engine::UIParticle::RemoveFromBlackParticle(name); }
void UIHelper::ClearBlackParticles() { engine::UIParticle::ClearBlackParticles(); }
void UIHelper::SetUIParticleEnable(bool flag) { engine::UIParticle::SetEnable(flag); }

}  // namespace Orrin::UI
