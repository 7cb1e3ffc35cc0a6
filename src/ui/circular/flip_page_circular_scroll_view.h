// A circular list that snaps to pages: after a drag it glides to the next
// page (or the nearest one) and can show a row of page icons, the current
// one with its own sprite. Pages cross to Lua 1-based.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/assets/sprite.h"
#include "platform/ui/image.h"
#include "ui/circular/ui_circular_scroll_view.h"

namespace CircularScrollView {

class FlipPageCircularScrollView : public UICircularScrollView {
 public:
  static void RegisterType();

  int m_OnePageCount = 1;
  float m_SlideSpeed = 5.0f;
  bool m_IsMaxRange = false;
  bool m_IsOpenNavIcon = false;
  float m_IconSize = 20.0f;
  float m_IconSpacing = 5.0f;
  std::shared_ptr<const engine::Sprite> m_SelectIcon;
  std::shared_ptr<const engine::Sprite> m_NormalIcon;
  engine::Handle<engine::SceneObject> m_ObjNavigation;
  int m_AllPageCount = 0;
  int m_NowIndex = 0;
  int m_LastIndex = -1;
  bool m_IsDrag = false;
  float m_TargetPos = 0.0f;
  std::vector<float> m_ListPageValue{0.0f};
  std::vector<engine::Handle<engine::Image>> m_NavigationList;
  // Called with the 1-based page.
  std::function<void(int page)> m_FuncOnClickCallBack;

  int NowIndex() const { return m_NowIndex; }

  using UICircularScrollView::ShowList;
  void ShowList(int num) override;
  void SetToPageIndex(int index) override;
  void OnBeginDrag(const engine::PointerEventData& event) override;
  void OnEndDrag(const engine::PointerEventData& event) override;

 protected:
  void Update() override;

 private:
  float AxisPosition() const;
  void SetAxisPosition(float value);
  void MarkIcons();
};

// Sets the object's activity when there is one.
class UIUtils {
 public:
  static void SetActive(engine::SceneObject* obj, bool isActive) {
    if (obj) obj->SetActive(isActive);
  }
};

}  // namespace CircularScrollView
