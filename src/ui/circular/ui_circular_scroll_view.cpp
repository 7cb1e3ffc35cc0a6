/*
 * Keeps one CellInfo per index, holding a fixed position and an object handle that is empty while
 * the cell is out of view. Init finds the scroll rect, content and template and measures them, so
 * it has to succeed before ShowList can size the content, compute positions and bind the first
 * visible cells. From then on each scroll event runs ScrollRectListener, which returns objects
 * that left the view to the pool and binds cells that entered it. Both paths place and name an
 * object before filling it, because the index given to the fill function is read back from the
 * name.
 */
#include "ui/circular/ui_circular_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/transform.h"

namespace CircularScrollView {
namespace {

bool Same(const glm::vec2& a, const glm::vec2& b) {
  const glm::vec2 d = a - b;
  // Compares the squared distance, so points closer than about 0.00001 count as equal and float
  // rounding does not matter.
  return glm::dot(d, d) < 1e-10f;
}

// Vertical lists keep a top-left point or a top edge; horizontal ones a
// top-left point or a left edge.
void ApplyAnchorRule(engine::RectTransform& rect, bool vertical) {
  const glm::vec2 lo = rect.anchorMin, hi = rect.anchorMax;
  const bool top_left = Same(lo, {0, 1}) && Same(hi, {0, 1});
  if (vertical) {
    // Accepted anchors stay as they are; others are replaced by the full edge, which stretches the
    // rect across the list.
    if (top_left || (Same(lo, {0, 1}) && Same(hi, {1, 1}))) return;
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
  } else {
    if (top_left || (Same(lo, {0, 0}) && Same(hi, {0, 1}))) return;
    rect.anchorMin = {0, 0};
    rect.anchorMax = {0, 1};
  }
}

int IndexOfName(const engine::SceneObject& cell) {
  try {
    // std::stoi throws when the name has no leading number or the number does not fit an int; the
    // -1 then reaches the fill function as index 0.
    return std::stoi(cell.name());
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

void UICircularScrollView::RegisterType() {
  NOX_COMPONENT(UICircularScrollView, "CircularScrollView.UICircularScrollView", engine::Behaviour)
      .Ref("m_PointingFirstArrow", &UICircularScrollView::m_PointingFirstArrow)
      .Ref("m_PointingEndArrow", &UICircularScrollView::m_PointingEndArrow)
      .Field("m_Direction", &UICircularScrollView::m_Direction)
      .Field("m_IsShowArrow", &UICircularScrollView::m_IsShowArrow)
      .Field("m_Row", &UICircularScrollView::m_Row)
      .Field("m_Spacing", &UICircularScrollView::m_Spacing)
      .Ref("m_CellSceneObject", &UICircularScrollView::m_CellSceneObject);
}

void UICircularScrollView::Init(FillFunc callBack, FillFunc onClickCallBack, HeaderClickFunc onButtonClickCallBack) {
  // A null header handler leaves an earlier one in place, while the call below replaces the other
  // two callbacks even with null. That call is virtual, so a derived class's two-callback Init
  // runs from here too.
  if (onButtonClickCallBack) m_FuncOnButtonClickCallBack = std::move(onButtonClickCallBack);
  Init(std::move(callBack), std::move(onClickCallBack));
}

void UICircularScrollView::Init(FillFunc callBack, FillFunc onClickCallBack) {
  m_FuncCallBackFunc = std::move(callBack);
  m_FuncOnClickCallBack = nullptr;
  if (onClickCallBack) m_FuncOnClickCallBack = std::move(onClickCallBack);
  engine::ScrollRect* scroll = GetComponent<engine::ScrollRect>();
  engine::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  if (!content) {
    engine::Console::Error("UICircularScrollView '" + name() + "': no scroll rect with a content on the object");
    return;
  }
  m_ScrollRect = scroll;
  m_ContentRectTrans = content;
  m_Content = content->sceneObject();
  m_ViewPortRectTransform = scroll->viewport;
  engine::SceneObject* cell = m_CellSceneObject.Get();
  // Without an assigned cell the first child of the content serves as template.
  if (!cell && content->transform()->childCount() > 0) cell = content->transform()->GetChild(0)->sceneObject();
  template_ = cell;
  if (cell) {
    cell->SetActive(false);
    engine::RectTransform* rect = cell->GetComponent<engine::RectTransform>();
    if (!rect) rect = cell->AddComponent<engine::RectTransform>();
    // With the pivot at the top left, the anchored position is the cell's top left corner, which
    // CellPosition and IsOutRange rely on. The size is read only after the anchors are set, since
    // it depends on them.
    rect->pivot = {0, 1};
    ApplyAnchorRule(*rect, Vertical());
    rect->anchoredPosition = {0, 0};
    m_CellObjectWidth = rect->rect().width;
    m_CellObjectHeight = rect->rect().height;
  } else {
    engine::Console::Error("UICircularScrollView '" + name() + "': no cell template; nothing will be shown");
  }
  rectTrans = GetComponent<engine::RectTransform>();
  if (engine::RectTransform* own = rectTrans.Get()) {
    m_PlaneWidth = own->rect().width;
    m_PlaneHeight = own->rect().height;
  }
  m_ContentWidth = content->rect().width;
  m_ContentHeight = content->rect().height;
  content->pivot = {0, 1};
  ApplyAnchorRule(*content, Vertical());
  // The listeners hold a handle instead of `this`, because the scroll rect stores them and may
  // still raise the event when the view is gone.
  engine::Handle<UICircularScrollView> self(this);
  // Keeps a second Init from running the listener twice per scroll event. It also removes
  // listeners that others added to this scroll rect.
  scroll->onValueChanged.Clear();
  scroll->onValueChanged.Add([self](float, float) {
    if (UICircularScrollView* view = self.Get()) view->ScrollRectListener();
  });
  if (m_PointingFirstArrow || m_PointingEndArrow) {
    scroll->onValueChanged.Add([self](float, float) {
      if (UICircularScrollView* view = self.Get()) view->UpdateArrows();
    });
    UpdateArrows();
  }
  m_isInited = true;
}

// Adds the content's scroll offset to the cell's position. With a cell height of 100 and a view
// height of 400, a vertical cell at y -300 in content scrolled by 200 lies at -100 and is visible;
// it is out above 100 or below -400. A cell exactly on a limit still counts as visible, and
// without content every cell is out.
bool UICircularScrollView::IsOutRange(const glm::vec3& pos) const {
  const engine::RectTransform* content = m_ContentRectTrans.Get();
  const engine::RectTransform* own = rectTrans.Get();
  if (!content) return true;
  const engine::Rect view = own ? own->rect() : engine::Rect{};
  if (Vertical()) {
    const float v = content->anchoredPosition.y + pos.y;
    return v > m_CellObjectHeight || v < -view.height;
  }
  const float v = content->anchoredPosition.x + pos.x;
  return v < -m_CellObjectWidth || v > view.width;
}

glm::vec3 UICircularScrollView::CellPosition(int index) const {
  const int row = std::max(1, m_Row);
  const float line = static_cast<float>(index / row);
  const float place = static_cast<float>(index % row);
  if (Vertical())
    return {place * (m_CellObjectWidth + m_Spacing) + static_cast<float>(Padding.left),
            -(line * (m_CellObjectHeight + m_Spacing) + static_cast<float>(Padding.top)), 0.0f};
  return {line * (m_CellObjectWidth + m_Spacing) + static_cast<float>(Padding.left),
          -(place * (m_CellObjectHeight + m_Spacing) + static_cast<float>(Padding.top)), 0.0f};
}

void UICircularScrollView::Place(engine::SceneObject* cell, const glm::vec3& pos, const std::string& name) {
  cell->transform()->set_localPosition(pos);
  if (auto* rect = cell->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {pos.x, pos.y};
  cell->set_name(name);
}

void UICircularScrollView::Fill(engine::SceneObject* cell) {
  if (cell && m_FuncCallBackFunc) m_FuncCallBackFunc(cell, IndexOfName(*cell) + 1);
}

engine::SceneObject* UICircularScrollView::GetPoolsObj() {
  engine::SceneObject* cell = nullptr;
  // Takes the newest pooled object and drops handles whose object no longer exists. Only when none
  // is left is the template copied, and without a template the result is null, which callers must
  // check.
  while (!cell && !poolsObj.empty()) {
    cell = poolsObj.back().Get();
    poolsObj.pop_back();
  }
  if (!cell) {
    engine::SceneObject* original = template_.Get();
    if (!original) return nullptr;
    cell = engine::SceneObject::Instantiate(original);
  }
  if (engine::RectTransform* content = m_ContentRectTrans.Get()) cell->transform()->SetParent(content->transform(), false);
  // Resets the scale and activity, since a pooled cell comes back inactive and its scale may have
  // been changed in use.
  cell->transform()->set_localScale(glm::vec3(1.0f));
  cell->SetActive(true);
  return cell;
}

// Accepts null because callers pass the handle of cells that have no object. The caller has to
// drop its own handle afterwards, or the same object could serve two indices.
void UICircularScrollView::SetPoolsObj(engine::SceneObject* cell) {
  if (!cell) return;
  poolsObj.emplace_back(cell);
  cell->SetActive(false);
}

void UICircularScrollView::ShowList(int num, glm::vec2 initContentPos) {
  engine::RectTransform* content = m_ContentRectTrans.Get();
  if (!content) {
    engine::Console::Error("UICircularScrollView '" + name() + "': ShowList before a successful Init");
    return;
  }
  num = std::max(0, num);
  m_MinIndex = m_MaxIndex = -1;
  // Has to come before the visibility tests below, which read this offset.
  content->anchoredPosition = initContentPos;
  const int row = std::max(1, m_Row);
  // Rounds up so that a partly filled line counts: 7 cells at 3 per line give 9 / 3 = 3 lines,
  // with two gaps between them.
  const int lines = (num + row - 1) / row;
  const float spacing = lines > 0 ? static_cast<float>(lines - 1) * m_Spacing : 0.0f;
  const engine::RectTransform* own = rectTrans.Get();
  const engine::Rect plane = own ? own->rect() : engine::Rect{};
  if (Vertical()) {
    // Taken only on the first show. The padding is added to the content's own size and the sum is
    // written back, so computing it again would widen the content with every show.
    if (cross_extent_ < 0.0f) cross_extent_ = content->sizeDelta.x + static_cast<float>(Padding.left + Padding.right);
    m_ContentHeight = static_cast<float>(lines) * m_CellObjectHeight + spacing + static_cast<float>(Padding.top + Padding.bottom);
    m_ContentWidth = cross_extent_;
    const engine::RectTransform* viewport = m_ViewPortRectTransform.Get();
    const float view_height = viewport ? viewport->rect().height : plane.height;
    content->sizeDelta = {m_ContentWidth, std::max(m_ContentHeight, view_height)};
  } else {
    if (cross_extent_ < 0.0f) cross_extent_ = content->sizeDelta.y + static_cast<float>(Padding.top + Padding.bottom);
    m_ContentWidth = static_cast<float>(lines) * m_CellObjectWidth + spacing + static_cast<float>(Padding.left + Padding.right);
    m_ContentHeight = cross_extent_;
    content->sizeDelta = {std::max(m_ContentWidth, plane.width), m_ContentHeight};
  }
  int reuse = 0;
  if (m_IsInited) {
    // m_MaxCount is still the previous count here. Going from 10 cells to 6 reuses 0 to 5 and
    // pools 6 to 9; going from 10 to 15 reuses all ten. With m_IsClearList nothing is reused and
    // every old object goes to the pool.
    reuse = m_IsClearList ? 0 : std::max(0, num > m_MaxCount ? m_MaxCount : num);
    const int old_end = m_IsClearList ? static_cast<int>(m_CellInfos.size()) : std::min(m_MaxCount, static_cast<int>(m_CellInfos.size()));
    for (int i = reuse; i < old_end; ++i) SetPoolsObj(m_CellInfos[static_cast<size_t>(i)].obj.Get());
  }
  std::vector<CellInfo> infos(static_cast<size_t>(num));
  for (int i = 0; i < num; ++i) {
    CellInfo& info = infos[static_cast<size_t>(i)];
    // A reused entry keeps its stored position and its object, so a visible cell stays bound to
    // the same index.
    if (i < reuse && static_cast<size_t>(i) < m_CellInfos.size()) info = m_CellInfos[static_cast<size_t>(i)];
    else info.pos = CellPosition(i);
    if (IsOutRange(info.pos)) {
      // The object goes back at once, so a later index in this same loop can pick it up.
      SetPoolsObj(info.obj.Get());
      info.obj = {};
      continue;
    }
    if (m_MinIndex == -1) m_MinIndex = i;
    m_MaxIndex = i;
    engine::SceneObject* cell = info.obj.Get();
    if (!cell) cell = GetPoolsObj();
    if (!cell) continue;
    Place(cell, info.pos, std::to_string(i));
    cell->SetActive(true);
    info.obj = cell;
    Fill(cell);
  }
  // Replaced only after the loop, which still reads the old entries.
  m_CellInfos = std::move(infos);
  m_MaxCount = num;
  m_IsInited = true;
  UpdateArrows();
}

// Entries that are visible and already have an object are skipped, so the fill function runs when
// a cell enters the view, not on every scroll event. The pass goes by rising index: when the low
// indices leave, their objects are free for the higher ones entering in the same pass.
void UICircularScrollView::ScrollRectListener() {
  for (size_t i = 0; i < m_CellInfos.size(); ++i) {
    CellInfo& info = m_CellInfos[i];
    if (IsOutRange(info.pos)) {
      SetPoolsObj(info.obj.Get());
      info.obj = {};
      continue;
    }
    if (info.obj) continue;
    engine::SceneObject* cell = GetPoolsObj();
    if (!cell) continue;
    Place(cell, info.pos, std::to_string(i));
    info.obj = cell;
    Fill(cell);
  }
}

void UICircularScrollView::UpdateArrows() {
  engine::SceneObject* first = m_PointingFirstArrow.Get();
  engine::SceneObject* end = m_PointingEndArrow.Get();
  engine::ScrollRect* scroll = m_ScrollRect.Get();
  const engine::RectTransform* own = rectTrans.Get();
  if ((!first && !end) || !scroll || !own) return;
  const float p = Vertical() ? scroll->verticalNormalizedPosition() : scroll->horizontalNormalizedPosition();
  const float overflow = Vertical() ? m_ContentHeight - own->rect().height : m_ContentWidth - own->rect().width;
  bool show_first = false, show_end = false;
  // Content that exceeds the view by less than 10 units shows neither arrow. Otherwise 0.95 shows
  // only the end arrow, 0.5 both, and 0.05 only the first.
  if (overflow >= 10.0f) {
    show_first = p < 0.9f;
    show_end = p >= 0.9f || p > 0.1f;
  }
  if (first) first->SetActive(show_first);
  if (end) end->SetActive(show_end);
}

// Refills visible cells in place, without moving or rebinding them. Cells out of view need
// nothing, as they are filled when they enter.
void UICircularScrollView::UpdateList() {
  for (const CellInfo& info : m_CellInfos)
    if (info.obj && !IsOutRange(info.pos)) Fill(info.obj.Get());
}

void UICircularScrollView::UpdateCell(int index) {
  if (index < 1 || index > static_cast<int>(m_CellInfos.size())) return;
  const CellInfo& info = m_CellInfos[static_cast<size_t>(index - 1)];
  if (info.obj && !IsOutRange(info.pos)) Fill(info.obj.Get());
}

// Updates only the stored plane size; IsOutRange reads the rect itself.
void UICircularScrollView::UpdateSize() {
  if (const engine::RectTransform* own = rectTrans.Get()) {
    m_PlaneWidth = own->rect().width;
    m_PlaneHeight = own->rect().height;
  }
}

void UICircularScrollView::RefreshView(int NewRow, int NewNum) {
  ClearCells();
  if (engine::SceneObject* cell = template_.Get()) {
    if (const auto* rect = cell->GetComponent<engine::RectTransform>()) {
      m_CellObjectWidth = rect->sizeDelta.x;
      m_CellObjectHeight = rect->sizeDelta.y;
    }
  }
  m_Row = NewRow;
  // Makes ShowList reuse nothing, so every position is computed for the new row count. Otherwise
  // the old entries would keep their places in the former grid.
  m_MaxCount = -1;
  ShowList(NewNum);
}

// Destroys both bound and pooled objects but spares the template, which GetPoolsObj needs for new
// copies. The entries keep their positions and only lose their objects.
void UICircularScrollView::ClearCells() {
  for (CellInfo& info : m_CellInfos) {
    if (engine::SceneObject* cell = info.obj.Get(); cell && cell != template_.Get()) engine::Object::Destroy(cell);
    info.obj = {};
  }
  for (const auto& pooled : poolsObj)
    if (engine::SceneObject* cell = pooled.Get(); cell && cell != template_.Get()) engine::Object::Destroy(cell);
  poolsObj.clear();
}

// Drops the callbacks together with anything they captured. Fill checks for an empty function, so
// a later scroll event binds cells without filling them.
void UICircularScrollView::DisposeAll() {
  m_FuncCallBackFunc = nullptr;
  m_FuncOnClickCallBack = nullptr;
  m_FuncOnButtonClickCallBack = nullptr;
}

}  // namespace CircularScrollView
