// A vertical circular list that opens a tips panel under the row of a
// clicked cell (the same cell again closes it); the rows below move down to
// make room, and an arrow marker points at the clicked cell.
#pragma once

#include <map>
#include <string>

#include "ui/circular/ui_circular_scroll_view.h"

namespace CircularScrollView {

class ExpandTipsCircularScrollView : public UICircularScrollView {
 public:
  static void RegisterType();

  engine::Handle<engine::SceneObject> m_ExpandTips;
  engine::Handle<engine::SceneObject> m_Arrow;
  float m_TipsSpacing = 0.0f;
  float m_ExpandTipsHeight = 0.0f;
  bool m_IsExpand = false;
  std::string lastClickCellName;
  std::map<engine::SceneObject*, bool> isAddedListener;

  using UICircularScrollView::Init;
  void Init(FillFunc callBack, FillFunc onClickCallBack) override;
  using UICircularScrollView::ShowList;
  void ShowList(int num) override;
  engine::SceneObject* GetPoolsObj() override;
  void OnClickCell(engine::SceneObject* cell) override;
};

}  // namespace CircularScrollView
