/*
 * Lays out a list of foldable groups from their cell counts and reuses header and cell objects
 * through pools. Init measures the header template and must run before ShowList, which parses the
 * counts and places each group. A header click flips one group and places it and the later ones
 * again, while scrolling hands cells in and out using the stored positions. Object names carry the
 * indexes: fills and clicks read group and cell back from them, so an object renamed elsewhere is
 * routed wrongly.
 */
#include "ui/circular/expand_circular_scroll_view.h"

#include <cmath>
#include <sstream>

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/transform.h"
#include "platform/ui/button.h"

namespace CircularScrollView {
namespace {

// The number before the first "-" of a name, -1 when there is none.
int Leading(const std::string& name) {
  // "12-3" gives 12 and a header's plain "4" gives 4, since a missing dash leaves the whole name.
  // Text without a leading number, or a number too large for an int, throws and ends as -1.
  try {
    return std::stoi(name.substr(0, name.find('-')));
  } catch (const std::exception&) {
    return -1;
  }
}

// Rounds up to whole lines: 7 cells at 3 per line give 9 / 3 = 3, and no cells give 0. A row of 0
// would divide by zero, so callers clamp it to at least 1.
int Lines(int count, int row) { return (count + row - 1) / row; }

}  // namespace

void ExpandCircularScrollView::RegisterType() {
  NOX_COMPONENT(ExpandCircularScrollView, "CircularScrollView.ExpandCircularScrollView", UICircularScrollView)
      .Ref("m_ExpandButton", &ExpandCircularScrollView::m_ExpandButton)
      .Field("m_BackgroundMargin", &ExpandCircularScrollView::m_BackgroundMargin)
      .Field("m_IsExpand", &ExpandCircularScrollView::m_IsExpand);
}

void ExpandCircularScrollView::Init(ExpandFunc callBack, ExpandFunc onClickCallBack,
                                    HeaderClickFunc onButtonClickCallBack) {
  // An empty header callback leaves the existing one alone, so it can be set once and survive
  // later calls to Init.
  if (onButtonClickCallBack) UICircularScrollView::m_FuncOnButtonClickCallBack = std::move(onButtonClickCallBack);
  // The base gets empty functions because this class fills cells and reports clicks through its
  // own four-argument callbacks, stored just below.
  UICircularScrollView::Init(FillFunc{}, FillFunc{});
  m_FuncCallBackFunc = std::move(callBack);
  m_FuncOnClickCallBack = std::move(onClickCallBack);
  engine::SceneObject* header = m_ExpandButton.Get();
  if (!header) {
    if (engine::RectTransform* content = m_ContentRectTrans.Get())
      if (engine::Transform* found = content->transform()->Find("Button")) header = found->sceneObject();
  }
  // Kept apart from the pool, so that TakeHeader can still copy the template once the pool has run
  // dry.
  header_template_ = header;
  if (!header) {
    engine::Console::Error("ExpandCircularScrollView '" + name() + "': no header template; groups show no headers");
    return;
  }
  // The position and size read here feed every later layout. A vertical list uses only the
  // template's x and a horizontal one only its y, as the other coordinate is computed per group.
  if (const auto* rect = header->GetComponent<engine::RectTransform>()) {
    m_ExpandButtonX = rect->anchoredPosition.x;
    m_ExpandButtonY = rect->anchoredPosition.y;
    m_ExpandButtonWidth = rect->rect().width;
    m_ExpandButtonHeight = rect->rect().height;
  }
  // The template itself is the first pooled header, so it appears in the list as a real header and
  // not just as a pattern.
  buttonPoolsObj.emplace_back(header);
  header->SetActive(false);
  if (engine::Transform* background = header->transform()->Find("background"))
    if (const auto* rect = background->sceneObject()->GetComponent<engine::RectTransform>())
      m_BackgroundOriginSize = rect->sizeDelta;
}

// Recovers the indexes from the names and makes them 1-based: header "2" with cell "2-4" reports
// group 3, cell 5, and header "2" alone reports group 3, cell -1. Without a header nothing is
// called, so the name must be set before this runs.
void ExpandCircularScrollView::CallBack(const ExpandFunc& fn, engine::SceneObject* header,
                                        engine::SceneObject* cell) const {
  if (!fn || !header) return;
  const int g = Leading(header->name());
  int j = -1;
  if (cell) {
    const std::string& n = cell->name();
    const size_t dash = n.find('-');
    try {
      j = dash == std::string::npos ? -1 : std::stoi(n.substr(dash + 1));
    } catch (const std::exception&) {
      j = -1;
    }
  }
  fn(header, cell, g + 1, cell ? j + 1 : -1);
}

// Pooled objects come back under new names, so each gets its click listener just once; a second
// would fire the click twice. The listeners look up the name when clicked and so follow the
// object's current place.
void ExpandCircularScrollView::Listen(engine::SceneObject* object, std::function<void()> onClick) {
  if (m_IsAddedListener[object]) return;
  m_IsAddedListener[object] = true;
  engine::Button* button = object->GetComponent<engine::Button>();
  if (!button) button = object->AddComponent<engine::Button>();
  button->onClick.AddListener(std::move(onClick));
}

engine::SceneObject* ExpandCircularScrollView::TakeHeader() {
  engine::SceneObject* header = nullptr;
  // Takes the most recently released header and drops entries whose object has been destroyed in
  // the meantime.
  while (!header && !buttonPoolsObj.empty()) {
    header = buttonPoolsObj.back().Get();
    buttonPoolsObj.pop_back();
  }
  if (!header) {
    engine::SceneObject* original = header_template_.Get();
    if (!original) return nullptr;
    header = engine::SceneObject::Instantiate(original);
  }
  if (engine::RectTransform* content = m_ContentRectTrans.Get()) header->transform()->SetParent(content->transform(), true);
  header->transform()->set_localScale(glm::vec3(1.0f));
  header->SetActive(true);
  return header;
}

// Counts cells in the open groups before `g`, not including `g`; folded groups take up no room.
int ExpandCircularScrollView::OpenCellsBefore(int g) const {
  int c = 0;
  for (int k = 0; k < g; ++k)
    if (m_ExpandInfos[static_cast<size_t>(k)].isExpand) c += m_ExpandInfos[static_cast<size_t>(k)].cellCount;
  return c;
}

// Sums the lines of open groups above, the headers up to and including this group's own, and the
// lines within the group. Vertical, 2 per line, cells 80x100, spacing 10, header height 50: group
// 1, cell 3 after 4 open cells is at x = 90, y = -(100 + 20 + 120 + 220) = -460.
glm::vec3 ExpandCircularScrollView::CellPos(int g, int j, int before) const {
  const int row = std::max(1, m_Row);
  const float e = static_cast<float>(Lines(before, row)) * (m_Spacing + CellAlong());
  const float line = static_cast<float>(j / row), place = static_cast<float>(j % row);
  const float groups = static_cast<float>(g + 1);
  if (Vertical())
    return {place * (m_CellObjectWidth + m_Spacing),
            -(line * m_CellObjectHeight + (line + 1) * m_Spacing + groups * (m_ExpandButtonHeight + m_Spacing) + e), 0};
  return {line * m_CellObjectWidth + (line + 1) * m_Spacing + groups * (m_ExpandButtonWidth + m_Spacing) + e,
          -place * (m_CellObjectHeight + m_Spacing), 0};
}

void ExpandCircularScrollView::PlaceGroup(int g, int before) {
  ExpandInfo& info = m_ExpandInfos[static_cast<size_t>(g)];
  const int row = std::max(1, m_Row);
  const float e = static_cast<float>(Lines(before, row)) * (m_Spacing + CellAlong());
  // A header that is already placed is kept and only moved; one is taken from the pool just for a
  // group that has none.
  engine::SceneObject* header = info.button.Get();
  if (!header) {
    header = TakeHeader();
    if (header) {
      header->set_name(std::to_string(g));
      if (!m_IsAddedListener[header]) {
        // Handles instead of raw pointers, so a click that arrives after the list or the header is
        // destroyed does nothing.
        engine::Handle<ExpandCircularScrollView> self(this);
        engine::Handle<engine::SceneObject> h(header);
        Listen(header, [self, h] {
          if (self && h) self->OnClickExpand(h.Get());
        });
        header->transform()->SetAsFirstSibling();
      }
      info.button = header;
    }
  }
  const float fg = static_cast<float>(g);
  // Group 2 with header height 50, spacing 10 and nothing open above lies at -(100 + 30) = -130.
  const glm::vec3 at = Vertical() ? glm::vec3(m_ExpandButtonX, -(m_ExpandButtonHeight * fg + m_Spacing * (fg + 1) + e), 0)
                                  : glm::vec3(m_ExpandButtonWidth * fg + m_Spacing * (fg + 1) + e, m_ExpandButtonY, 0);
  if (header) Place(header, at, std::to_string(g));
  // The room the cells take when open, stored even while the group is folded because OnClickExpand
  // adds or subtracts it. Four cells at 2 per line, height 100 and spacing 10, give 220.
  info.size = static_cast<float>(Lines(info.cellCount, row)) * (CellAlong() + m_Spacing);
  info.cellInfos.resize(static_cast<size_t>(info.cellCount));
  for (int j = 0; j < info.cellCount; ++j) {
    CellInfo& cell_info = info.cellInfos[static_cast<size_t>(j)];
    // Stored for hidden cells too, since ScrollRectListener tests these positions without
    // computing them again.
    cell_info.pos = CellPos(g, j, before);
    engine::SceneObject* cell = cell_info.obj.Get();
    if (!info.isExpand || IsOutRange(cell_info.pos)) {
      SetPoolsObj(cell);
      cell_info.obj = {};
      continue;
    }
    const bool fresh = !cell;
    if (fresh) cell = GetPoolsObj();
    // A cell left without an object is tried again on the next scroll.
    if (!cell) continue;
    // The name must be in place before the fill callback, which reads the indexes from it.
    Place(cell, cell_info.pos, std::to_string(g) + "-" + std::to_string(j));
    // A cell that already had an object is only moved; its content stays and no fill is called.
    if (!fresh) continue;
    engine::Handle<ExpandCircularScrollView> self(this);
    engine::Handle<engine::SceneObject> c(cell);
    Listen(cell, [self, c] {
      if (self && c) self->OnClickCell(c.Get());
    });
    cell_info.obj = cell;
    CallBack(m_FuncCallBackFunc, header, cell);
  }
}

float ExpandCircularScrollView::ContentAlong() const {
  const engine::RectTransform* content = m_ContentRectTrans.Get();
  return content ? (Vertical() ? content->sizeDelta.y : content->sizeDelta.x) : 0.0f;
}

void ExpandCircularScrollView::SetContentAlong(float extent) {
  engine::RectTransform* content = m_ContentRectTrans.Get();
  if (!content) return;
  if (Vertical()) content->sizeDelta.y = extent;
  else content->sizeDelta.x = extent;
}

// "3|0|5" makes three groups, the second without cells, and an empty string makes none. Negative
// counts become 0. An unreadable part still adds an empty group, so later groups keep their
// numbers.
void ExpandCircularScrollView::ShowList(const std::string& numStr) {
  std::vector<int> counts;
  std::stringstream in(numStr);
  for (std::string part; std::getline(in, part, '|');) {
    try {
      counts.push_back(std::max(0, std::stoi(part)));
    } catch (const std::exception&) {
      engine::Console::Error("ExpandCircularScrollView.ShowList: '" + part + "' is no cell count; the group is empty");
      counts.push_back(0);
    }
  }
  // All old objects go back to the pools before the records are overwritten; otherwise their
  // handles would be lost and the objects would stay on show.
  for (ExpandInfo& info : m_ExpandInfos) {
    if (engine::SceneObject* header = info.button.Get()) {
      buttonPoolsObj.emplace_back(header);
      header->SetActive(false);
    }
    info.button = {};
    for (CellInfo& cell : info.cellInfos) {
      SetPoolsObj(cell.obj.Get());
      cell.obj = {};
    }
  }
  // With an unchanged number of groups each one keeps its folded or open state; otherwise all
  // start from m_IsExpand.
  const bool keep = shown_ && m_ExpandInfos.size() == counts.size();
  if (!keep) m_ExpandInfos.assign(counts.size(), ExpandInfo{});
  int total = 0;
  for (size_t g = 0; g < counts.size(); ++g) {
    ExpandInfo& info = m_ExpandInfos[g];
    if (!keep) info.isExpand = m_IsExpand;
    info.cellCount = counts[g];
    // Fresh records hold no objects, so each visible cell counts as new in PlaceGroup and is
    // filled with the new data.
    info.cellInfos.assign(static_cast<size_t>(counts[g]), CellInfo{});
    total += counts[g];
    // The groups must be handled in ascending order, as the offset is taken from the counts
    // already updated for the groups before this one.
    PlaceGroup(static_cast<int>(g), OpenCellsBefore(static_cast<int>(g)));
    CallBack(m_FuncCallBackFunc, info.button.Get(), nullptr);
  }
  if (!shown_) {
    const int row = std::max(1, m_Row);
    // Open at the start with 4 cells in two groups, 2 per line, height 100, spacing 10 and header
    // height 50: 220 for cells plus 2 * 60 for headers gives 340.
    const float cells = m_IsExpand ? static_cast<float>(Lines(total, row)) * (m_Spacing + CellAlong()) : 0.0f;
    SetContentAlong(cells + (m_Spacing + HeaderAlong()) * static_cast<float>(counts.size()));
  }
  shown_ = true;
  m_IsInited = true;
}

void ExpandCircularScrollView::SizeBackground(int g) {
  const ExpandInfo& info = m_ExpandInfos[static_cast<size_t>(g)];
  engine::SceneObject* header = info.button.Get();
  engine::Transform* background = header ? header->transform()->Find("background") : nullptr;
  auto* rect = background ? background->sceneObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  // Starts from the template's size every time, so repeated folding does not pile up.
  glm::vec2 size = m_BackgroundOriginSize;
  if (info.isExpand) {
    if (Vertical()) {
      if (info.size > 3.0f) size += glm::vec2(0, info.size + m_BackgroundMargin);
    } else {
      size += glm::vec2(info.size + m_BackgroundMargin, 0);
    }
  }
  rect->sizeDelta = size;
}

// Folds first and reports afterwards, so the callback gets the new state. A header without a
// number gives -1, which the index overload and the range check both reject.
void ExpandCircularScrollView::OnClickExpand(engine::SceneObject* header) {
  if (!header) return;
  const int g = Leading(header->name());
  OnClickExpand(g + 1);
  if (g < 0 || g >= static_cast<int>(m_ExpandInfos.size())) return;
  if (UICircularScrollView::m_FuncOnButtonClickCallBack)
    UICircularScrollView::m_FuncOnButtonClickCallBack(g + 1, m_ExpandInfos[static_cast<size_t>(g)].isExpand, header);
}

void ExpandCircularScrollView::OnClickExpand(int index) {
  const int g = index - 1;
  if (g < 0 || g >= static_cast<int>(m_ExpandInfos.size())) return;
  ExpandInfo& info = m_ExpandInfos[static_cast<size_t>(g)];
  info.isExpand = !info.isExpand;
  // Uses the size stored when the group was last placed, so opening and then folding it brings the
  // content back to its former extent.
  SetContentAlong(ContentAlong() + (info.isExpand ? info.size : -info.size));
  // Groups before this one keep their places, because an offset depends only on earlier groups.
  for (int k = g; k < static_cast<int>(m_ExpandInfos.size()); ++k) PlaceGroup(k, OpenCellsBefore(k));
  SizeBackground(g);
  CallBack(m_FuncCallBackFunc, info.button.Get(), nullptr);
}

// Looks only at open groups, since PlaceGroup has already released the cells of folded ones. A
// cell that stays in view keeps its object and is not filled again; one coming into view is
// placed, then filled.
void ExpandCircularScrollView::ScrollRectListener() {
  for (size_t g = 0; g < m_ExpandInfos.size(); ++g) {
    ExpandInfo& info = m_ExpandInfos[g];
    if (!info.isExpand) continue;
    for (size_t j = 0; j < info.cellInfos.size(); ++j) {
      CellInfo& cell_info = info.cellInfos[j];
      if (IsOutRange(cell_info.pos)) {
        SetPoolsObj(cell_info.obj.Get());
        cell_info.obj = {};
        continue;
      }
      if (cell_info.obj) continue;
      engine::SceneObject* cell = GetPoolsObj();
      if (!cell) continue;
      Place(cell, cell_info.pos, std::to_string(g) + "-" + std::to_string(j));
      engine::Handle<ExpandCircularScrollView> self(this);
      engine::Handle<engine::SceneObject> c(cell);
      Listen(cell, [self, c] {
        if (self && c) self->OnClickCell(c.Get());
      });
      cell_info.obj = cell;
      CallBack(m_FuncCallBackFunc, info.button.Get(), cell);
    }
  }
}

// The header comes from the group record and not from the cell; if that group has no header,
// CallBack drops the click.
void ExpandCircularScrollView::OnClickCell(engine::SceneObject* cell) {
  if (!cell) return;
  const int g = Leading(cell->name());
  if (g < 0 || g >= static_cast<int>(m_ExpandInfos.size())) return;
  CallBack(m_FuncOnClickCallBack, m_ExpandInfos[static_cast<size_t>(g)].button.Get(), cell);
}

}  // namespace CircularScrollView
