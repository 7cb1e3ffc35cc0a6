/*
 * Turns the base list into a pager. ShowList builds a table of normalized scroll positions, one
 * per page, and a finished drag or a call to SetToPageIndex picks an entry as the target. While no
 * drag is running, Update moves the scroll position towards that target frame by frame. Before the
 * first ShowList the table holds only position 0, so there is nothing to page to. Pages are
 * 0-based in the fields here and 1-based in the callback and in SetToPageIndex.
 */
#include "ui/circular/flip_page_circular_scroll_view.h"

#include <cmath>
#include <string>

#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/transform.h"

namespace CircularScrollView {

void FlipPageCircularScrollView::RegisterType() {
  NOX_COMPONENT(FlipPageCircularScrollView, "CircularScrollView.FlipPageCircularScrollView", UICircularScrollView)
      .Field("m_OnePageCount", &FlipPageCircularScrollView::m_OnePageCount)
      .Field("m_SlideSpeed", &FlipPageCircularScrollView::m_SlideSpeed)
      .Field("m_IsMaxRange", &FlipPageCircularScrollView::m_IsMaxRange)
      .Field("m_IsOpenNavIcon", &FlipPageCircularScrollView::m_IsOpenNavIcon)
      .Field("m_IconSize", &FlipPageCircularScrollView::m_IconSize)
      .Field("m_IconSpacing", &FlipPageCircularScrollView::m_IconSpacing)
      .Ref("m_ObjNavigation", &FlipPageCircularScrollView::m_ObjNavigation);
}

float FlipPageCircularScrollView::AxisPosition() const {
  const engine::ScrollRect* scroll = m_ScrollRect.Get();
  if (!scroll) return 0.0f;
  return Vertical() ? scroll->verticalNormalizedPosition() : scroll->horizontalNormalizedPosition();
}

void FlipPageCircularScrollView::SetAxisPosition(float value) {
  engine::ScrollRect* scroll = m_ScrollRect.Get();
  if (!scroll) return;
  if (Vertical()) scroll->set_verticalNormalizedPosition(value);
  else scroll->set_horizontalNormalizedPosition(value);
}

void FlipPageCircularScrollView::ShowList(int num) {
  UICircularScrollView::ShowList(num);
  // This is the number of steps between pages, one less than the number of table entries. Five
  // cells with one per page give 4 and the table 0, 0.25, 0.5, 0.75, 1; with three per page they
  // give 2 and the table 0, 0.5, 1.
  m_AllPageCount = m_MaxCount - m_OnePageCount;
  m_ListPageValue.assign(1, 0.0f);
  if (m_MaxCount > 0 && m_AllPageCount >= 1)
    for (int k = 1; k <= m_AllPageCount; ++k)
      m_ListPageValue.push_back(static_cast<float>(k) / static_cast<float>(m_AllPageCount));
  if (m_IsOpenNavIcon && m_MaxCount >= 2) {
    engine::SceneObject* container = m_ObjNavigation.Get();
    if (!container) {
      if (engine::Transform* child = transform()->Find("m_ObjNavigation")) container = child->sceneObject();
    }
    m_NavigationList.clear();
    if (container) {
      const int count = m_MaxCount;
      // Integer division sets the offset of the first icon: five icons run from -2 to 2 steps
      // around the container's origin, four from -2 to 1.
      const int h = -(count / 2);
      for (int k = 0; k < count; ++k) {
        const std::string icon_name = "icon" + std::to_string(k);
        // Icons are looked up by name first, so a repeated show reuses them and does not stack
        // copies.
        engine::Transform* found = container->transform()->Find(icon_name);
        engine::SceneObject* icon = found ? found->sceneObject() : engine::SceneObject::Create(icon_name);
        if (!found) icon->transform()->SetParent(container->transform(), false);
        engine::Image* image = icon->GetComponent<engine::Image>();
        if (!image) image = icon->AddComponent<engine::Image>();
        image->sprite = k == 0 ? m_SelectIcon : m_NormalIcon;
        engine::RectTransform* rect = icon->GetComponent<engine::RectTransform>();
        if (!rect) rect = icon->AddComponent<engine::RectTransform>();
        rect->sizeDelta = {m_IconSize, m_IconSize};
        icon->transform()->set_localScale(glm::vec3(1.0f));
        icon->transform()->set_localPosition({m_IconSpacing * static_cast<float>(k + h), 0.0f, 0.0f});
        m_NavigationList.emplace_back(image);
      }
    }
  }
  if (m_FuncOnClickCallBack) m_FuncOnClickCallBack(m_NowIndex + 1);
}

void FlipPageCircularScrollView::Update() {
  if (m_IsDrag || !m_ScrollRect) return;
  const float p = AxisPosition();
  // Moves a share of the remaining distance, so the glide slows as it nears the target. At speed 5
  // and a 0.02 s frame the share is 0.1.
  const float next = p + (m_TargetPos - p) * (engine::Time::deltaTime() * m_SlideSpeed);
  if (next != p) SetAxisPosition(next);
}

void FlipPageCircularScrollView::OnBeginDrag(const engine::PointerEventData&) { m_IsDrag = true; }

void FlipPageCircularScrollView::OnEndDrag(const engine::PointerEventData&) {
  m_IsDrag = false;
  const int pages = static_cast<int>(m_ListPageValue.size());
  if (pages <= 1) return;
  const float p = AxisPosition();
  int page = m_NowIndex;
  if (m_IsMaxRange) {
    float best = std::abs(m_ListPageValue[0] - p);
    page = 0;
    // The comparison below is strict, so a release exactly halfway between two pages goes to the
    // lower one.
    for (int k = 1; k < pages; ++k) {
      const float d = std::abs(m_ListPageValue[static_cast<size_t>(k)] - p);
      if (d < best) {
        best = d;
        page = k;
      }
    }
  } else {
    // The index is clamped because a later ShowList may have built a shorter table. With pages at
    // 0, 0.5, 1 and page 1 current, a release at 0.55 goes on to page 2, where the nearest-page
    // mode would stay on 1.
    const float current = m_ListPageValue[static_cast<size_t>(std::clamp(m_NowIndex, 0, pages - 1))];
    if (p > current) ++page;
    else if (p < current) --page;
    page = std::clamp(page, 0, pages - 1);
  }
  m_NowIndex = page;
  m_TargetPos = m_ListPageValue[static_cast<size_t>(page)];
  // m_LastIndex starts at -1, so the first drag reports its page even when it ends where it began.
  if (page != m_LastIndex && m_FuncOnClickCallBack) m_FuncOnClickCallBack(page + 1);
  m_LastIndex = page;
  if (m_IsOpenNavIcon) MarkIcons();
}

// Clears the drag flag so that Update can start the glide at once. Unlike a drag, it calls back
// even when the page is already current.
void FlipPageCircularScrollView::SetToPageIndex(int index) {
  if (index < 1 || index > static_cast<int>(m_ListPageValue.size())) return;
  m_IsDrag = false;
  m_NowIndex = index - 1;
  m_TargetPos = m_ListPageValue[static_cast<size_t>(m_NowIndex)];
  MarkIcons();
  if (m_FuncOnClickCallBack) m_FuncOnClickCallBack(index);
}

void FlipPageCircularScrollView::MarkIcons() {
  for (size_t k = 0; k < m_NavigationList.size(); ++k)
    if (engine::Image* image = m_NavigationList[k].Get())
      image->sprite = static_cast<int>(k) == m_NowIndex ? m_SelectIcon : m_NormalIcon;
}

}  // namespace CircularScrollView
