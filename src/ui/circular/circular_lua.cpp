// The circular lists for the scripts. Indexes cross 1-based; vectors as
// separate numbers (`view:ShowList(count, x, y)`); the scroll rect's event
// gives the normalised x and y to script listeners.
#include <optional>
#include <string>

#include "platform/console/console.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_ref.h"
#include "platform/object/component_registry.h"
#include "ui/circular/expand_circular_scroll_view.h"
#include "ui/circular/expand_tips_circular_scroll_view.h"
#include "ui/circular/flip_page_circular_scroll_view.h"
#include "ui/ui_bindings.h"

namespace {

using CircularScrollView::FlipPageCircularScrollView;
using CircularScrollView::UICircularScrollView;
using engine::SceneObject;
using engine::lua::LuaFunction;

// Wraps a script function as a header-click callback. A nil function becomes an empty callback
// rather than one that does nothing, because ExpandCircularScrollView::Init tests for emptiness
// and then keeps the callback it already had.
UICircularScrollView::HeaderClickFunc HeaderClick(std::optional<LuaFunction> fn) {
  if (!fn) return nullptr;
  // The function is moved into the closure, so the script reference lives as long as the view
  // holds the callback.
  return [fn = std::move(*fn)](int group, bool expanded, SceneObject* header) { fn.Call(group, expanded, header); };
}

// Gives a sprite field shared ownership of a sprite that the script knows only by raw pointer. Nil
// clears the field, and so does a sprite that is not a loaded asset, which is logged as well.
std::shared_ptr<const engine::Sprite> Shared(const engine::Sprite* sprite) {
  if (!sprite) return nullptr;
  // Ownership has to come from the asset's existing owner; a new shared pointer around the raw one
  // would delete the sprite a second time.
  auto shared = engine::SharedAsset<engine::Sprite>(sprite);
  if (!shared) engine::Console::Error("FlipPageCircularScrollView: the sprite '" + sprite->name() + "' is not a loaded asset");
  return shared;
}

}  // namespace

// Registers the list types for the scripts, the common list before the three built on it. Where a
// C++ method has overloads or needs its arguments converted, a small lambda picks the exact call.
// Overloads under one script name differ in the number or the type of their arguments, and a new
// one has to keep that difference.
void BindCircularClasses() {
  using engine::lua::Bind;
  engine::lua::BindEnum<CircularScrollView::e_Direction>("CircularScrollView.e_Direction")
      .Value("Horizontal", CircularScrollView::e_Direction::Horizontal)
      .Value("Vertical", CircularScrollView::e_Direction::Vertical);
  // Only the two normalised positions are given an explicit setter here; a script scrolls the view
  // by assigning them.
  Bind<engine::ScrollRect>("engine.ScrollRect")
      .Base<engine::Behaviour>()
      .Property("horizontalNormalizedPosition", &engine::ScrollRect::horizontalNormalizedPosition,
                &engine::ScrollRect::set_horizontalNormalizedPosition)
      .Property("verticalNormalizedPosition", &engine::ScrollRect::verticalNormalizedPosition,
                &engine::ScrollRect::set_verticalNormalizedPosition)
      .Property("content", &engine::ScrollRect::content)
      .Property("viewport", &engine::ScrollRect::viewport)
      .Property("horizontal", &engine::ScrollRect::horizontal)
      .Property("vertical", &engine::ScrollRect::vertical)
      .Event("onValueChanged", &engine::ScrollRect::onValueChanged);
  // Scripts reach this type through a view's Padding, which hands out a pointer into the view
  // itself. Assigning `view.Padding.left` therefore changes that view and not a copy, and the
  // pointer is good only as long as the view is.
  Bind<CircularScrollView::RectOffset>("CircularScrollView.RectOffset")
      .Base<engine::Object>()
      .Property("left", &CircularScrollView::RectOffset::left)
      .Property("right", &CircularScrollView::RectOffset::right)
      .Property("top", &CircularScrollView::RectOffset::top)
      .Property("bottom", &CircularScrollView::RectOffset::bottom);
  // ShowList with a string, OnClickCell and OnClickExpand with an index are overridden by
  // ExpandCircularScrollView, so a call through these bindings reaches the derived list. The drag
  // methods pass a default-built event, since a script has none to give, so an override must not
  // rely on its contents.
  Bind<UICircularScrollView>("CircularScrollView.UICircularScrollView")
      .Base<engine::Behaviour>()
      .Property("Padding", [](UICircularScrollView& v) { return &v.Padding; })
      .Property("m_CellSceneObject", &UICircularScrollView::m_CellSceneObject)
      .Property("m_Direction", &UICircularScrollView::m_Direction)
      .Property("m_IsShowArrow", &UICircularScrollView::m_IsShowArrow)
      .Property("m_PointingEndArrow", &UICircularScrollView::m_PointingEndArrow)
      .Property("m_PointingFirstArrow", &UICircularScrollView::m_PointingFirstArrow)
      .Property("m_Row", &UICircularScrollView::m_Row)
      .Property("m_Spacing", &UICircularScrollView::m_Spacing)
      .Method("Init", [](UICircularScrollView& v, std::optional<LuaFunction> fill) { v.Init(ScriptCellLoad(std::move(fill))); })
      .Method("Init",
              [](UICircularScrollView& v, std::optional<LuaFunction> fill, std::optional<LuaFunction> click) {
                // Fill and click share one signature, so the same adapter serves both, and either
                // may be nil.
                v.Init(ScriptCellLoad(std::move(fill)), ScriptCellLoad(std::move(click)));
              })
      .Method("Init",
              [](UICircularScrollView& v, std::optional<LuaFunction> fill, std::optional<LuaFunction> click,
                 std::optional<LuaFunction> header) {
                // Only the third function has the header signature: group, expanded state and
                // header object.
                v.Init(ScriptCellLoad(std::move(fill)), ScriptCellLoad(std::move(click)), HeaderClick(std::move(header)));
              })
      .Method("ShowList", [](UICircularScrollView& v, int num) { v.ShowList(num); })
      .Method("ShowList", [](UICircularScrollView& v, int num, float x, float y) { v.ShowList(num, {x, y}); })
      .Method("ShowList", [](UICircularScrollView& v, std::string counts) { v.ShowList(counts); })
      .Method("UpdateList", [](UICircularScrollView& v) { v.UpdateList(); })
      .Method("UpdateCell", &UICircularScrollView::UpdateCell)
      .Method("UpdateSize", &UICircularScrollView::UpdateSize)
      .Method("RefreshView", &UICircularScrollView::RefreshView)
      .Method("ClearCells", &UICircularScrollView::ClearCells)
      .Method("DisposeAll", &UICircularScrollView::DisposeAll)
      .Method("OnClickCell", [](UICircularScrollView& v, SceneObject* cell) { v.OnClickCell(cell); })
      .Method("OnClickExpand", [](UICircularScrollView& v, int index) { v.OnClickExpand(index); })
      .Method("SetToPageIndex", [](UICircularScrollView& v, int index) { v.SetToPageIndex(index); })
      .Method("OnBeginDrag", [](UICircularScrollView& v) { v.OnBeginDrag({}); })
      .Method("OnDrag", [](UICircularScrollView& v) { v.OnDrag({}); })
      .Method("OnEndDrag", [](UICircularScrollView& v) { v.OnEndDrag({}); });
  // The icon fields hold shared pointers to const sprites while scripts work with plain ones,
  // hence the casts on reading and Shared on writing. A sprite read this way does not keep the
  // asset alive. m_FuncOnClickCallBack can only be set: reading it gives nil, because the field
  // holds a C++ wrapper and not the script function.
  Bind<FlipPageCircularScrollView>("CircularScrollView.FlipPageCircularScrollView")
      .Base<UICircularScrollView>()
      .Property("NowIndex", &FlipPageCircularScrollView::NowIndex)
      .Property("m_OnePageCount", &FlipPageCircularScrollView::m_OnePageCount)
      .Property("m_SlideSpeed", &FlipPageCircularScrollView::m_SlideSpeed)
      .Property("m_IsMaxRange", &FlipPageCircularScrollView::m_IsMaxRange)
      .Property("m_IsOpenNavIcon", &FlipPageCircularScrollView::m_IsOpenNavIcon)
      .Property("m_IconSize", &FlipPageCircularScrollView::m_IconSize)
      .Property("m_IconSpacing", &FlipPageCircularScrollView::m_IconSpacing)
      .Property("m_ObjNavigation", &FlipPageCircularScrollView::m_ObjNavigation)
      .Property("m_SelectIcon", [](FlipPageCircularScrollView& v) { return const_cast<engine::Sprite*>(v.m_SelectIcon.get()); },
                [](FlipPageCircularScrollView& v, engine::Sprite* s) { v.m_SelectIcon = Shared(s); })
      .Property("m_NormalIcon", [](FlipPageCircularScrollView& v) { return const_cast<engine::Sprite*>(v.m_NormalIcon.get()); },
                [](FlipPageCircularScrollView& v, engine::Sprite* s) { v.m_NormalIcon = Shared(s); })
      .Property("m_FuncOnClickCallBack", [](FlipPageCircularScrollView&) { return std::optional<LuaFunction>{}; },
                [](FlipPageCircularScrollView& v, std::optional<LuaFunction> fn) {
                  // Each assignment replaces the earlier callback instead of adding a second one.
                  v.m_FuncOnClickCallBack = ScriptIndexCallback(std::move(fn));
                });
  using CircularScrollView::ExpandCircularScrollView;
  // Adapts a script function to the four-argument form of the grouped list. The numbers pass
  // through unchanged because ExpandCircularScrollView::CallBack has already made them 1-based:
  // the cell named "2-0" arrives as group 3, index 1.
  auto expand_fn = [](std::optional<LuaFunction> fn) -> ExpandCircularScrollView::ExpandFunc {
    // An empty function makes CallBack return at once, so a nil fill or click is simply skipped.
    if (!fn) return nullptr;
    return [fn = std::move(*fn)](SceneObject* header, SceneObject* cell, int group, int index) {
      fn.Call(header, cell, group, index);
    };
  };
  // These Init overloads wrap their functions with expand_fn, so fill and click get header, cell,
  // group and index instead of the base list's arguments. OnClickExpand with a header also reports
  // to the header-click function, while the index form only folds or unfolds.
  Bind<ExpandCircularScrollView>("CircularScrollView.ExpandCircularScrollView")
      .Base<UICircularScrollView>()
      .Property("m_BackgroundMargin", &ExpandCircularScrollView::m_BackgroundMargin)
      .Property("m_ExpandButton", &ExpandCircularScrollView::m_ExpandButton)
      .Property("m_IsExpand", &ExpandCircularScrollView::m_IsExpand)
      .Method("Init",
              [expand_fn](ExpandCircularScrollView& v, std::optional<LuaFunction> fill, std::optional<LuaFunction> click) {
                v.Init(expand_fn(std::move(fill)), expand_fn(std::move(click)));
              })
      .Method("Init",
              [expand_fn](ExpandCircularScrollView& v, std::optional<LuaFunction> fill, std::optional<LuaFunction> click,
                          std::optional<LuaFunction> header) {
                // A nil header function leaves one set by an earlier Init in force.
                v.Init(expand_fn(std::move(fill)), expand_fn(std::move(click)), HeaderClick(std::move(header)));
              })
      .Method("ShowList", [](ExpandCircularScrollView& v, std::string counts) { v.ShowList(counts); })
      .Method("OnClickExpand", [](ExpandCircularScrollView& v, int index) { v.OnClickExpand(index); })
      .Method("OnClickExpand", [](ExpandCircularScrollView& v, SceneObject* header) { v.OnClickExpand(header); });
  using CircularScrollView::ExpandTipsCircularScrollView;
  // Only fields are bound here; methods come from the base bindings. m_ExpandTipsHeight is read in
  // Init to size the panel and again on every click to make room for it, so a script should set it
  // before Init.
  Bind<ExpandTipsCircularScrollView>("CircularScrollView.ExpandTipsCircularScrollView")
      .Base<UICircularScrollView>()
      .Property("m_Arrow", &ExpandTipsCircularScrollView::m_Arrow)
      .Property("m_ExpandTips", &ExpandTipsCircularScrollView::m_ExpandTips)
      .Property("m_TipsSpacing", &ExpandTipsCircularScrollView::m_TipsSpacing)
      .Property("m_ExpandTipsHeight", &ExpandTipsCircularScrollView::m_ExpandTipsHeight);
  // A static function, called on the class without any view.
  Bind<CircularScrollView::UIUtils>("CircularScrollView.UIUtils").Static("SetActive", &CircularScrollView::UIUtils::SetActive);
}
