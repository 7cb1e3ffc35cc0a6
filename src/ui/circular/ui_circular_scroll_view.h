// A recycling list or grid on a scroll rect: equal cells laid out in lines
// inside the scroll rect's content; only cells inside the visible area own a
// scene object, taken from a pool of copies of one cell template, and a Lua
// function fills each cell that becomes visible with its object and 1-based
// index. Cell objects are named with their 0-based index.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace CircularScrollView {

enum class e_Direction { Horizontal = 0, Vertical = 1 };

// Margins inside the content (an engine object so the scripts can change them).
struct RectOffset : engine::Object {
  int left = 0, right = 0, top = 0, bottom = 0;
};

struct CellInfo {
  glm::vec3 pos{0.0f};
  engine::Handle<engine::SceneObject> obj;
};

class UICircularScrollView : public engine::Behaviour {
 public:
  static void RegisterType();
  using FillFunc = std::function<void(engine::SceneObject* cell, int index)>;
  using HeaderClickFunc = std::function<void(int group, bool expanded, engine::SceneObject* header)>;

  engine::Handle<engine::SceneObject> m_PointingFirstArrow;
  engine::Handle<engine::SceneObject> m_PointingEndArrow;
  e_Direction m_Direction = e_Direction::Horizontal;
  bool m_IsShowArrow = true;
  int m_Row = 1;
  float m_Spacing = 0.0f;
  RectOffset Padding;
  engine::Handle<engine::SceneObject> m_CellSceneObject;
  FillFunc m_FuncCallBackFunc;
  FillFunc m_FuncOnClickCallBack;
  HeaderClickFunc m_FuncOnButtonClickCallBack;

  engine::Handle<engine::RectTransform> rectTrans;
  float m_PlaneWidth = 0.0f, m_PlaneHeight = 0.0f;
  float m_ContentWidth = 0.0f, m_ContentHeight = 0.0f;
  float m_CellObjectWidth = 0.0f, m_CellObjectHeight = 0.0f;
  engine::Handle<engine::SceneObject> m_Content;
  engine::Handle<engine::RectTransform> m_ContentRectTrans;
  engine::Handle<engine::RectTransform> m_ViewPortRectTransform;
  bool m_isInited = false;
  std::vector<CellInfo> m_CellInfos;
  bool m_IsInited = false;
  engine::Handle<engine::ScrollRect> m_ScrollRect;
  int m_MaxCount = -1;
  int m_MinIndex = -1, m_MaxIndex = -1;
  bool m_IsClearList = false;
  std::vector<engine::Handle<engine::SceneObject>> poolsObj;

  virtual void Init(FillFunc callBack) { Init(std::move(callBack), nullptr); }
  virtual void Init(FillFunc callBack, FillFunc onClickCallBack, HeaderClickFunc onButtonClickCallBack);
  virtual void Init(FillFunc callBack, FillFunc onClickCallBack);
  virtual void UpdateList();
  virtual void ShowList(const std::string& numStr) { (void)numStr; }
  virtual void ShowList(int num) { ShowList(num, glm::vec2(0.0f)); }
  virtual void ShowList(int num, glm::vec2 initContentPos);
  virtual void ScrollRectListener();
  virtual engine::SceneObject* GetPoolsObj();
  virtual void SetPoolsObj(engine::SceneObject* cell);
  virtual void OnClickCell(engine::SceneObject* cell) { (void)cell; }
  virtual void OnClickExpand(int index) { (void)index; }
  virtual void SetToPageIndex(int index) { (void)index; }
  virtual void OnBeginDrag(const engine::PointerEventData& event) { (void)event; }
  virtual void OnDrag(const engine::PointerEventData& event) { (void)event; }
  virtual void OnEndDrag(const engine::PointerEventData& event) { (void)event; }

  // `index` 1-based; outside 1..count nothing.
  void UpdateCell(int index);
  void UpdateSize();
  void RefreshView(int NewRow, int NewNum);
  void ClearCells();
  void DisposeAll();

  // Whether a cell at `pos` lies outside the visible area along the axis.
  bool IsOutRange(const glm::vec3& pos) const;
  glm::vec3 CellPosition(int index) const;
  void UpdateArrows();

 protected:
  void OnDestroy() override { DisposeAll(); }
  engine::SceneObject* CellTemplate() const { return template_.Get(); }
  bool Vertical() const { return m_Direction == e_Direction::Vertical; }
  void Fill(engine::SceneObject* cell);
  // Puts a cell object at `pos` in the content and names it.
  static void Place(engine::SceneObject* cell, const glm::vec3& pos, const std::string& name);

 private:
  engine::Handle<engine::SceneObject> template_;
  // The extent across the axis the first show gave the content.
  float cross_extent_ = -1.0f;
};

}  // namespace CircularScrollView
