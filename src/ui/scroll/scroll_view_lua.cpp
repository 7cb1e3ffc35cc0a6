// The scroll view, its cells and their shared context for the scripts.
// Callbacks set from Lua replace the previous one; nil clears it. The
// context's click callback can be set; read, it answers nil (the view's own
// is native).
#include <optional>

#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_ref.h"
#include "ui/scroll/cell.h"
#include "ui/scroll/scroll_view.h"
#include "ui/ui_bindings.h"

namespace {

using engine::SceneObject;
using engine::lua::LuaFunction;

}  // namespace

// nil becomes an empty std::function, which the view tests for before it calls. Otherwise the
// closure takes the Lua function over and keeps it as long as the handler lives. std::function
// needs a copyable target, so LuaFunction has to stay copyable.
std::function<void(SceneObject*, int)> ScriptCellLoad(std::optional<LuaFunction> fn) {
  if (!fn) return nullptr;
  return [fn = std::move(*fn)](SceneObject* cell, int index) { fn.Call(cell, index); };
}

// The layout calls this handler for each visible cell on every position change, after any cell
// load for that cell, so the script function behind it should be cheap.
std::function<void(SceneObject*, float)> ScriptCellPosition(std::optional<LuaFunction> fn) {
  if (!fn) return nullptr;
  return [fn = std::move(*fn)](SceneObject* cell, float position) { fn.Call(cell, position); };
}

// Serves both the context's click callback and the view's selection callback, since each takes
// just an item index.
std::function<void(int)> ScriptIndexCallback(std::optional<LuaFunction> fn) {
  if (!fn) return nullptr;
  return [fn = std::move(*fn)](int index) { fn.Call(index); };
}

void BindScrollClasses() {
  using engine::lua::Bind;
  using Orrin::UI::Cell;
  using Orrin::UI::Context;
  using Orrin::UI::ScrollView;
  // Writing SelectedIndex from a script only changes the number: the selection callback does not
  // run, and the visible buttons follow once a Refresh updates the cells. Setting OnCellClicked
  // replaces the view's own function, so a click no longer calls SelectCell; one set before the
  // view's first layout is itself replaced by that layout.
  Bind<Context>("Orrin.UI.Context")
      .Base<engine::Object>()
      .Property("SelectedIndex", &Context::SelectedIndex)
      .Property(
          "OnCellClicked", [](Context&) { return std::optional<LuaFunction>{}; },
          [](Context& c, std::optional<LuaFunction> fn) { c.OnCellClicked = ScriptIndexCallback(std::move(fn)); });
  // Relayout loads only slots whose item changed or whose cell was hidden, while Refresh loads
  // each visible one again. cellInterval is a divisor in the layout and must stay above zero. A
  // new cellContainer receives only the cells made afterwards.
  Bind<ScrollView>("Orrin.UI.ScrollView")
      .Base<engine::Behaviour>()
      .Method("SetTotalCount", &ScrollView::SetTotalCount)
      .Method("SelectCell", &ScrollView::SelectCell)
      .Method("ScrollTo", &ScrollView::ScrollTo)
      .Method("SelectNextCell", &ScrollView::SelectNextCell)
      .Method("SelectPrevCell", &ScrollView::SelectPrevCell)
      .Method("OnCellLoad", [](ScrollView& v, std::optional<LuaFunction> fn) { v.OnCellLoad(ScriptCellLoad(std::move(fn))); })
      .Method("OnCellPosition",
              [](ScrollView& v, std::optional<LuaFunction> fn) { v.OnCellPosition(ScriptCellPosition(std::move(fn))); })
      .Method("OnSelectionChanged",
              [](ScrollView& v, std::optional<LuaFunction> fn) { v.OnSelectionChanged(ScriptIndexCallback(std::move(fn))); })
      .Method("Relayout", [](ScrollView& v) { v.Relayout(); })
      .Method("Refresh", [](ScrollView& v) { v.Refresh(); })
      .Method("UpdatePosition", [](ScrollView& v, float position) { v.UpdatePosition(position); })
      .Property("Loop", &ScrollView::Loop, &ScrollView::SetLoop)
      .Property("Context", [](ScrollView& v) { return &v.Context; })
      .Property("ItemsSourceCount", [](ScrollView& v) { return v.ItemsSourceCount; })
      .Property("cellInterval", &ScrollView::cellInterval)
      .Property("scrollOffset", &ScrollView::scrollOffset)
      .Property("scroller", &ScrollView::scroller)
      .Property("cellPrefab", &ScrollView::cellPrefab)
      .Property("cellContainer", [](ScrollView& v) { return v.cellContainer.Get(); },
                [](ScrollView& v, engine::Transform* t) { v.cellContainer = t; });
  // The pool already calls SetContext and Initialize on the cells it makes, and a further
  // Initialize adds a click listener again. UpdateContent ignores the index passed here and goes
  // by Index.
  Bind<Cell>("Orrin.UI.Cell")
      .Base<engine::Behaviour>()
      .Method("Initialize", [](Cell& c) { c.Initialize(); })
      .Method("UpdateContent", [](Cell& c, int index) { c.UpdateContent(index); })
      .Method("UpdatePosition", [](Cell& c, float position) { c.UpdatePosition(position); })
      .Method("SetContext", [](Cell& c, Context* context) { c.SetContext(context); })
      .Property("Index", &Cell::Index)
      .Property("button", &Cell::button)
      .Property("currentPosition", &Cell::currentPosition);
  // position and totalCount can only be read here.
  Bind<engine::Scroller>("engine.Scroller")
      .Base<engine::Behaviour>()
      .Property("draggable", &engine::Scroller::draggable)
      .Property("position", [](engine::Scroller& s) { return s.position(); })
      .Property("totalCount", [](engine::Scroller& s) { return s.totalCount(); })
      .Method("JumpTo", &engine::Scroller::JumpTo);
}
