// A cell of a recycling scroll view: one object of the view's pool that
// shows whichever item index it is given. `KeshCell<>` is the cell of views
// without shared state.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "ui/scroll/scroll_context.h"

namespace Orrin::UI {

template <class TContext = NullContext>
class KeshCell : public engine::Behaviour {
 public:
  // The item index shown; -1 until the cell first shows one.
  int Index = -1;
  TContext* Context = nullptr;

  // Whether the cell's object is active by its own flag.
  virtual bool IsVisible() const { return sceneObject()->activeSelf(); }
  virtual void SetContext(TContext* context) { Context = context; }
  virtual void Initialize() {}
  virtual void SetVisible(bool visible) { sceneObject()->SetActive(visible); }
  virtual void UpdateContent(int index) = 0;
  virtual void UpdatePosition(float position) = 0;
};

}  // namespace Orrin::UI
