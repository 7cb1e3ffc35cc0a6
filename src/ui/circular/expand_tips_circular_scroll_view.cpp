/*
 * Adds one detail panel to a list, opened below the line of the clicked cell, with later lines
 * moved down to make room. Init prepares the panel and the arrow, and ShowList closes the panel
 * and forgets the last click. GetPoolsObj attaches the click to each cell, and OnClickCell then
 * toggles the panel and lays out every cell again.
 */
#include "ui/circular/expand_tips_circular_scroll_view.h"

#include <algorithm>

#include "platform/object/component_registry.h"
#include "platform/object/transform.h"
#include "platform/ui/button.h"

namespace CircularScrollView {

void ExpandTipsCircularScrollView::RegisterType() {
  NOX_COMPONENT(ExpandTipsCircularScrollView, "CircularScrollView.ExpandTipsCircularScrollView", UICircularScrollView)
      .Ref("m_ExpandTips", &ExpandTipsCircularScrollView::m_ExpandTips)
      .Ref("m_Arrow", &ExpandTipsCircularScrollView::m_Arrow)
      .Field("m_TipsSpacing", &ExpandTipsCircularScrollView::m_TipsSpacing)
      .Field("m_ExpandTipsHeight", &ExpandTipsCircularScrollView::m_ExpandTipsHeight);
}

void ExpandTipsCircularScrollView::Init(FillFunc callBack, FillFunc onClickCallBack) {
  UICircularScrollView::Init(std::move(callBack), std::move(onClickCallBack));
  if (engine::SceneObject* tips = m_ExpandTips.Get()) {
    tips->SetActive(false);
    engine::RectTransform* rect = tips->GetComponent<engine::RectTransform>();
    if (!rect) rect = tips->AddComponent<engine::RectTransform>();
    // Pivot and anchors at the top left make the position an offset from the parent's top-left
    // corner, which suits the negative y set in OnClickCell.
    rect->pivot = {0, 1};
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {m_ContentWidth, m_ExpandTipsHeight};
  }
  if (engine::SceneObject* arrow = m_Arrow.Get()) {
    engine::RectTransform* rect = arrow->GetComponent<engine::RectTransform>();
    if (!rect) rect = arrow->AddComponent<engine::RectTransform>();
    rect->pivot = {0.5f, 0.5f};
    rect->anchorMin = rect->anchorMax = {0, 0.5f};
  }
}

engine::SceneObject* ExpandTipsCircularScrollView::GetPoolsObj() {
  engine::SceneObject* cell = UICircularScrollView::GetPoolsObj();
  // The null test comes first so that no null key enters the map. Reused cells are already marked
  // and do not get a second listener.
  if (!cell || isAddedListener[cell]) return cell;
  isAddedListener[cell] = true;
  engine::Button* button = cell->GetComponent<engine::Button>();
  if (!button) button = cell->AddComponent<engine::Button>();
  engine::Handle<ExpandTipsCircularScrollView> self(this);
  engine::Handle<engine::SceneObject> c(cell);
  button->onClick.AddListener([self, c] {
    if (self && c) self->OnClickCell(c.Get());
  });
  return cell;
}

void ExpandTipsCircularScrollView::ShowList(int num) {
  UICircularScrollView::ShowList(num);
  m_IsExpand = false;
  m_IsClearList = true;
  // With no remembered name, the next click counts as a first one and opens the panel.
  lastClickCellName.clear();
  if (engine::SceneObject* tips = m_ExpandTips.Get()) tips->SetActive(false);
}

void ExpandTipsCircularScrollView::OnClickCell(engine::SceneObject* cell) {
  if (!cell) return;
  // Clicking "4" opens the panel and clicking it again closes it; clicking "5" while it is open
  // for "4" leaves it open and moves it.
  if (lastClickCellName.empty() || lastClickCellName == cell->name()) m_IsExpand = !m_IsExpand;
  else m_IsExpand = true;
  lastClickCellName = cell->name();
  int index = 0;
  try {
    index = std::stoi(cell->name());
  } catch (const std::exception&) {
    return;
  }
  const int row_size = std::max(1, m_Row);
  const int row = index / row_size;
  if (engine::SceneObject* tips = m_ExpandTips.Get()) {
    tips->SetActive(m_IsExpand);
    const glm::vec3 at(0, -(m_TipsSpacing + (m_Spacing + m_CellObjectHeight) * static_cast<float>(row + 1)), 0);
    tips->transform()->set_localPosition(at);
    if (auto* rect = tips->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {at.x, at.y};
  }
  if (engine::RectTransform* content = m_ContentRectTrans.Get())
    content->sizeDelta = {m_ContentWidth, std::max(m_ContentHeight + (m_IsExpand ? m_ExpandTipsHeight + m_TipsSpacing : 0.0f),
                                                   m_PlaneHeight)};
  // Found afresh by the loop below; both stay -1 if no cell is in view.
  m_MinIndex = m_MaxIndex = -1;
  for (size_t k = 0; k < m_CellInfos.size(); ++k) {
    const int line = static_cast<int>(k) / row_size;
    const int place = static_cast<int>(k) % row_size;
    const float extra = m_IsExpand && line > row ? m_ExpandTipsHeight + 2 * m_TipsSpacing - m_Spacing : 0.0f;
    CellInfo& info = m_CellInfos[k];
    info.pos = {static_cast<float>(place) * (m_CellObjectWidth + m_Spacing),
                -(static_cast<float>(line) * m_CellObjectHeight + static_cast<float>(line + 1) * m_Spacing + extra), 0};
    if (IsOutRange(info.pos)) {
      SetPoolsObj(info.obj.Get());
      info.obj = {};
      continue;
    }
    if (m_MinIndex == -1) m_MinIndex = static_cast<int>(k);
    m_MaxIndex = static_cast<int>(k);
    engine::SceneObject* obj = info.obj.Get();
    if (!obj) {
      obj = GetPoolsObj();
      if (!obj) continue;
      info.obj = obj;
      // Placed, and so named, before Fill gets the object.
      Place(obj, info.pos, std::to_string(k));
      Fill(obj);
    }
    Place(obj, info.pos, std::to_string(k));
  }
  if (engine::SceneObject* arrow = m_Arrow.Get()) {
    glm::vec3 p = arrow->transform()->localPosition();
    // The cell's x is its left edge, so half a width more centres the arrow on it.
    p.x = cell->transform()->localPosition().x + m_CellObjectWidth * 0.5f;
    arrow->transform()->set_localPosition(p);
  }
  // Called last, when the layout is done, on closing as well as opening; the cell named "4"
  // reports 5.
  if (m_FuncOnClickCallBack) m_FuncOnClickCallBack(cell, index + 1);
}

}  // namespace CircularScrollView
