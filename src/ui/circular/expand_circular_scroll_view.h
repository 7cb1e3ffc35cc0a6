// A circular list of groups: each group has a header (a copy of the header
// template) that folds its cells in and out. Headers are named with their
// 0-based group, cells "group-cell". The fill and click functions get the
// header, the cell (none for the header itself), the 1-based group and the
// 1-based cell (-1 for the header).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/circular/ui_circular_scroll_view.h"

namespace CircularScrollView {

struct ExpandInfo {
  engine::Handle<engine::SceneObject> button;
  bool isExpand = false;
  std::vector<CellInfo> cellInfos;
  float size = 0.0f;
  int cellCount = 0;
};

class ExpandCircularScrollView : public UICircularScrollView {
 public:
  static void RegisterType();
  using ExpandFunc = std::function<void(engine::SceneObject* header, engine::SceneObject* cell, int group, int cell_index)>;

  engine::Handle<engine::SceneObject> m_ExpandButton;
  float m_BackgroundMargin = 0.0f;
  bool m_IsExpand = false;
  float m_ExpandButtonX = 0.0f, m_ExpandButtonY = 0.0f;
  float m_ExpandButtonWidth = 0.0f, m_ExpandButtonHeight = 0.0f;
  glm::vec2 m_BackgroundOriginSize{0.0f};
  std::vector<ExpandInfo> m_ExpandInfos;
  std::map<engine::SceneObject*, bool> m_IsAddedListener;
  ExpandFunc m_FuncCallBackFunc;
  ExpandFunc m_FuncOnClickCallBack;
  std::vector<engine::Handle<engine::SceneObject>> buttonPoolsObj;

  using UICircularScrollView::Init;
  void Init(ExpandFunc callBack, ExpandFunc onClickCallBack, HeaderClickFunc onButtonClickCallBack = nullptr);
  using UICircularScrollView::ShowList;
  // The cell count of each group, joined by "|".
  void ShowList(const std::string& numStr) override;
  void ScrollRectListener() override;
  void OnClickCell(engine::SceneObject* cell) override;
  void OnClickExpand(int index) override;
  void OnClickExpand(engine::SceneObject* header);

 private:
  float CellAlong() const { return Vertical() ? m_CellObjectHeight : m_CellObjectWidth; }
  float HeaderAlong() const { return Vertical() ? m_ExpandButtonHeight : m_ExpandButtonWidth; }
  // Places group `g`'s header and cells after `before` cells of open groups.
  void PlaceGroup(int g, int before);
  glm::vec3 CellPos(int g, int j, int before) const;
  engine::SceneObject* TakeHeader();
  void Listen(engine::SceneObject* object, std::function<void()> onClick);
  void SizeBackground(int g);
  int OpenCellsBefore(int g) const;
  void CallBack(const ExpandFunc& fn, engine::SceneObject* header, engine::SceneObject* cell) const;
  void SetContentAlong(float extent);
  float ContentAlong() const;

  engine::Handle<engine::SceneObject> header_template_;
  bool shown_ = false;
};

}  // namespace CircularScrollView
