/*
 * Builds real lists in the engine, shows a number of cells in them and compares positions, fill
 * callbacks and object ownership with figures worked out by hand. The templated fixture assembles
 * the objects and adds the view last; a test then sets the fields it needs, calls Init, then
 * ShowList, and after that scrolls, drags or presses buttons. Fill callbacks count cells from 1,
 * while m_CellInfos and the cell object names count from 0, so the two differ by one throughout.
 * Offsets down a vertical list are negative y values.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "support/engine_fixture.h"
#include "ui/circular/expand_circular_scroll_view.h"
#include "ui/circular/expand_tips_circular_scroll_view.h"
#include "ui/circular/flip_page_circular_scroll_view.h"
#include "platform/ui/button.h"
#include "ui/ui_bindings.h"

namespace {

using CircularScrollView::e_Direction;
using CircularScrollView::FlipPageCircularScrollView;
using CircularScrollView::UICircularScrollView;

// A 200 x 300 view whose content starts empty at the top left, with a
// 100 x 100 cell template as the content's first child.
template <class View>
class CircularFixture : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
    engine::SceneObject* root = Make("List");
    auto* own = root->AddComponent<engine::RectTransform>();
    own->sizeDelta = {200, 300};
    scroll_ = root->AddComponent<engine::ScrollRect>();
    engine::SceneObject* content = Make("Content", root);
    content_ = content->AddComponent<engine::RectTransform>();
    content_->anchorMin = content_->anchorMax = {0, 1};
    content_->pivot = {0, 1};
    content_->sizeDelta = {200, 0};
    scroll_->content = content_;
    engine::SceneObject* cell = Make("Cell", content);
    auto* rect = cell->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->sizeDelta = {100, 100};
    // Added once the scroll rect, the content and the cell template exist, so the view has a
    // complete list to work on from its first moment.
    view_ = root->AddComponent<View>();
    view_->m_Direction = e_Direction::Vertical;
  }
  // Records each fill twice: fills_ keeps the order, repeats included, and objects_ keeps the
  // latest object given for an index. The group and tips lists pass their own callbacks to the
  // view's Init instead.
  void Init() {
    view_->Init([this](engine::SceneObject* cell, int index) {
      fills_.push_back(index);
      objects_[index] = cell;
    });
  }
  // 1-based index -> object of the entries that own one.
  std::map<int, engine::SceneObject*> Owned() const {
    // Entries without an object are left out, so the map's size is the number of cells that own
    // one at this moment. Adding 1 turns the entry's position into the index the fill callback
    // reports.
    std::map<int, engine::SceneObject*> out;
    for (size_t i = 0; i < view_->m_CellInfos.size(); ++i)
      if (auto* o = view_->m_CellInfos[i].obj.Get()) out[static_cast<int>(i) + 1] = o;
    return out;
  }

  engine::ScrollRect* scroll_ = nullptr;
  engine::RectTransform* content_ = nullptr;
  View* view_ = nullptr;
  std::vector<int> fills_;
  std::map<int, engine::SceneObject*> objects_;
};

using CircularList = CircularFixture<UICircularScrollView>;
using PageList = CircularFixture<FlipPageCircularScrollView>;
using ExpandList = CircularFixture<CircularScrollView::ExpandCircularScrollView>;
using TipsList = CircularFixture<CircularScrollView::ExpandTipsCircularScrollView>;

TEST_F(CircularList, AGridOfTwoPerLineSizesItsContentAndPlacesItsCells) {
  view_->m_Row = 2;
  view_->m_Spacing = 10;
  view_->Padding.top = 20;
  view_->Padding.bottom = 5;
  view_->Padding.left = 3;
  Init();
  view_->ShowList(5);
  // Five cells at two per line need three lines: 3 * 100 plus two gaps of 10 is 320, and the
  // paddings of 20 and 5 bring it to 345.
  EXPECT_EQ(view_->m_ContentHeight, 3 * 100 + 2 * 10 + 20 + 5);
  EXPECT_EQ(content_->sizeDelta, glm::vec2(200 + 3, 345));
  // Entry 4 opens the third line, so y is -(20 + 2 * 110) = -240. Entry 1 is second in the first
  // line, so x is the left padding plus one cell and one gap: 3 + 110 = 113.
  EXPECT_EQ(view_->m_CellInfos[4].pos, glm::vec3(3, -240, 0));
  EXPECT_EQ(view_->m_CellInfos[1].pos, glm::vec3(3 + 110, -20, 0));
  // The third line starts at 240, still inside the 300-high view, so all five cells are filled.
  EXPECT_EQ(fills_, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(objects_[5]->name(), "4");
  EXPECT_EQ(objects_[5]->GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(3, -240));
  EXPECT_EQ(view_->m_MinIndex, 0);
  EXPECT_EQ(view_->m_MaxIndex, 4);
  // Showing again starts from a width of 203; adding the left padding a second time would give
  // 206.
  view_->ShowList(5);
  EXPECT_EQ(content_->sizeDelta.x, 203) << "the extent across the axis does not grow with every show";
}

// With a gap of 10 the cells start at 0, 110, 220 and 330, and the fourth already lies below the
// 300-high view.
TEST_F(CircularList, OnlyVisibleCellsOwnObjectsAndScrollingMovesThemThroughThePool) {
  view_->m_Spacing = 10;
  Init();
  view_->ShowList(20);
  EXPECT_EQ(Owned().size(), 3u) << "cells 0 to 2 are inside the 300-high view";
  // Taken after the first show, so an object created while scrolling would raise the count.
  const std::size_t objects = engine::LiveObjectCount();
  fills_.clear();
  scroll_->set_verticalNormalizedPosition(0.0f);  // the bottom end
  // The content is 20 * 110 - 10 = 2190 high and can travel 1890. The view then covers 1890 to
  // 2190: cell 18 spans 1870 to 1970 and is partly visible, while cell 17 ends at 1860.
  EXPECT_EQ(content_->anchoredPosition.y, 20 * 110 - 10 - 300);
  EXPECT_EQ(fills_, (std::vector<int>{18, 19, 20}));
  const auto owned = Owned();
  ASSERT_EQ(owned.size(), 3u);
  EXPECT_EQ(owned.begin()->first, 18);
  EXPECT_EQ(engine::LiveObjectCount(), objects) << "the objects came from the pool";
  fills_.clear();
  scroll_->set_verticalNormalizedPosition(0.0f);
  EXPECT_TRUE(fills_.empty()) << "cells that keep their object are not filled again";
}

TEST_F(CircularList, ALaterShowReusesTheFirstEntriesObjects) {
  Init();
  view_->ShowList(20);
  const auto before = Owned();
  const std::size_t objects = engine::LiveObjectCount();
  // Fewer cells at the same scroll position: the visible entries must keep the very same objects,
  // not just as many of them.
  view_->ShowList(10);
  EXPECT_EQ(Owned(), before);
  EXPECT_EQ(engine::LiveObjectCount(), objects);
  view_->UpdateCell(2);
  // Indexes 11 and 0 lie just outside the 1 to 10 range and must fill nothing, so the last
  // recorded fill stays the 2 from the call before.
  view_->UpdateCell(11);
  view_->UpdateCell(0);
  EXPECT_EQ(fills_.back(), 2);
  view_->RefreshView(1, 4);
  EXPECT_EQ(view_->m_MaxCount, 4);
}

TEST_F(CircularList, ArrowsShowWhatLiesBeyondTheVisiblePart) {
  engine::SceneObject* first = Make("First");
  engine::SceneObject* end = Make("End");
  view_->m_PointingFirstArrow = first;
  view_->m_PointingEndArrow = end;
  view_->m_Spacing = 0;
  Init();
  view_->ShowList(3);  // 300 high: no longer than the view
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(end->activeSelf());
  view_->ShowList(10);
  // Ten cells make 1000, of which 700 is travel. At 0.95 the list has moved 0.05 * 700 = 35, less
  // than one cell, and the first arrow is still expected to be hidden.
  scroll_->set_verticalNormalizedPosition(0.95f);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(end->activeSelf());
  scroll_->set_verticalNormalizedPosition(0.5f);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(end->activeSelf());
  // The mirror case: an offset of 665 leaves 35 of the last cell below the view.
  scroll_->set_verticalNormalizedPosition(0.05f);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(end->activeSelf());
}

TEST_F(PageList, PagesSitAtEvenStepsAndADragGoesToTheNextOrNearest) {
  view_->m_Direction = e_Direction::Horizontal;
  // The fixture sets the content up for a vertical list, so its size is turned round to match the
  // horizontal direction.
  content_->sizeDelta = {0, 300};
  view_->m_IsOpenNavIcon = true;
  engine::SceneObject* nav = Make("Nav", view_->sceneObject());
  view_->m_ObjNavigation = nav;
  std::vector<int> pages;
  view_->m_FuncOnClickCallBack = [&](int page) { pages.push_back(page); };
  Init();
  view_->ShowList(5);
  // Page values are i / (5 - 1), the normalized scroll position of each page.
  EXPECT_EQ(view_->m_ListPageValue, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  ASSERT_EQ(view_->m_NavigationList.size(), 5u);
  EXPECT_EQ(nav->transform()->GetChild(0)->localPosition(), glm::vec3(-10, 0, 0)) << "centred: 5 * (0 - 2)";
  // Both modes end on the same page here. SetToPageIndex counts from 1, so the drag starts at page
  // value 0.25; the next page is 0.5, and 0.5 is also nearest to 0.6, being 0.1 away against 0.15
  // for 0.75. NowIndex counts from 0, hence 2.
  for (bool nearest : {false, true}) {
    view_->m_IsMaxRange = nearest;
    view_->SetToPageIndex(2);
    view_->OnBeginDrag({});
    scroll_->set_horizontalNormalizedPosition(0.6f);
    view_->OnEndDrag({});
    EXPECT_EQ(view_->NowIndex(), 2) << nearest;
    EXPECT_EQ(view_->m_TargetPos, 0.5f);
  }
  // Releasing the drag only sets the target; the position follows over frames, here 200 of 0.02 s,
  // or 4 seconds.
  for (int i = 0; i < 200; ++i) engine::Engine::Tick(0.02f);
  EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 0.5f, 1e-3f) << "it glides to the page";
  pages.clear();
  // Page 6 of 5 must be ignored, without a callback.
  view_->SetToPageIndex(6);
  EXPECT_TRUE(pages.empty());
}

TEST_F(PageList, SetToPageIndexMarksOnlyItsIcon) {
  auto texture = std::make_unique<engine::Texture2D>(2, 2);
  std::shared_ptr<const engine::Sprite> select(engine::Sprite::Create(texture.get(), {0, 0, 1, 1}));
  std::shared_ptr<const engine::Sprite> normal(engine::Sprite::Create(texture.get(), {1, 1, 1, 1}));
  view_->m_SelectIcon = select;
  view_->m_NormalIcon = normal;
  view_->m_IsOpenNavIcon = true;
  // The navigation object is a child of the view with this name and is not assigned to the field,
  // unlike in the test above.
  Make("m_ObjNavigation", view_->sceneObject());
  Init();
  view_->ShowList(5);
  view_->SetToPageIndex(4);
  // Page 4, counted from 1, is the icon at position 3.
  for (size_t k = 0; k < view_->m_NavigationList.size(); ++k)
    EXPECT_EQ(view_->m_NavigationList[k]->sprite, k == 3 ? select : normal) << k;
}

TEST_F(ExpandList, ClosedGroupsStackTheirHeadersAndOpeningOneFillsItsCellsThenItsHeader) {
  engine::SceneObject* header = Make("Button", content_->sceneObject());
  auto* header_rect = header->AddComponent<engine::RectTransform>();
  header_rect->anchorMin = header_rect->anchorMax = {0, 1};
  header_rect->sizeDelta = {200, 40};
  // The background starts at the header's size and is stretched over the cells when the group
  // opens.
  Make("background", header)->AddComponent<engine::RectTransform>()->sizeDelta = {200, 40};
  view_->m_Spacing = 10;
  std::vector<std::pair<int, int>> fills;
  std::vector<std::pair<int, bool>> header_clicks;
  view_->Init(
      [&](engine::SceneObject*, engine::SceneObject*, int group, int cell) { fills.emplace_back(group, cell); },
      [](engine::SceneObject*, engine::SceneObject*, int, int) {},
      [&](int group, bool open, engine::SceneObject*) { header_clicks.emplace_back(group, open); });
  // Each number is the cell count of one group: two cells in the first, three in the second.
  view_->ShowList(std::string("2|3"));
  ASSERT_EQ(view_->m_ExpandInfos.size(), 2u);
  EXPECT_EQ(view_->m_ExpandInfos[0].button->transform()->localPosition().y, -10);
  // One gap stands before each header: 10 + 40 + 10 = 60 down to the second one.
  EXPECT_EQ(view_->m_ExpandInfos[1].button->transform()->localPosition().y, -(40 + 2 * 10));
  // A header is filled with cell number -1; closed groups fill nothing else.
  EXPECT_EQ(fills, (std::vector<std::pair<int, int>>{{1, -1}, {2, -1}}));
  EXPECT_EQ(content_->sizeDelta.y, 2 * (10 + 40));
  fills.clear();
  view_->m_ExpandInfos[0].button->GetComponent<engine::Button>()->Press();
  // The group's cells come first, counted from 1, and its header is filled again last.
  EXPECT_EQ(fills, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, -1}}));
  EXPECT_EQ(header_clicks, (std::vector<std::pair<int, bool>>{{1, true}}));
  // Object names count from 0: group 0, cell 1.
  EXPECT_EQ(view_->m_ExpandInfos[0].cellInfos[1].obj->name(), "0-1");
  EXPECT_EQ(view_->m_ExpandInfos[1].button->transform()->localPosition().y, -(40 + 2 * 10 + 2 * 110))
      << "the next header moves down by the open group's cells";
  EXPECT_EQ(content_->sizeDelta.y, 2 * (10 + 40) + 2 * 110);
  EXPECT_EQ(view_->m_ExpandInfos[0].button->transform()->Find("background")->sceneObject()->GetComponent<engine::RectTransform>()->sizeDelta,
            glm::vec2(200, 40 + 2 * 110));
  // Group numbers count from 1 here, so this closes the group that the button press opened.
  view_->OnClickExpand(1);
  EXPECT_FALSE(view_->m_ExpandInfos[0].cellInfos[0].obj) << "a closed group's cells go back to the pool";
  view_->ShowList(std::string("2|3"));
  EXPECT_FALSE(view_->m_ExpandInfos[0].isExpand) << "the same groups keep their state";
}

TEST_F(TipsList, TheSameCellOpensAndClosesTheTipsAndAnotherMovesThem) {
  engine::SceneObject* tips = Make("Tips", content_->sceneObject());
  view_->m_ExpandTips = tips;
  view_->m_ExpandTipsHeight = 50;
  view_->m_TipsSpacing = 5;
  view_->m_Row = 2;
  std::vector<int> clicks;
  view_->Init([](engine::SceneObject*, int) {}, [&](engine::SceneObject*, int index) { clicks.push_back(index); });
  EXPECT_FALSE(tips->activeSelf());
  view_->ShowList(6);
  engine::SceneObject* first = view_->m_CellInfos[0].obj.Get();
  ASSERT_TRUE(first);
  first->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(tips->activeSelf());
  // The tips sit one spacing of 5 below the pressed cell's row, which is 100 high.
  EXPECT_EQ(tips->transform()->localPosition().y, -(5 + 100));
  // Six cells at two per row put entry 2 at the start of the second row. It moves from -100 to
  // -160: the tips' 50 plus a spacing of 5 above and below.
  EXPECT_EQ(view_->m_CellInfos[2].pos.y, -(100 + 50 + 2 * 5)) << "the next row makes room";
  first->GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(tips->activeSelf());
  EXPECT_EQ(view_->m_CellInfos[2].pos.y, -100);
  first->GetComponent<engine::Button>()->Press();
  view_->m_CellInfos[2].obj->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(tips->activeSelf()) << "another cell keeps the tips open";
  // The new place is counted from the closed layout: two rows of 100 plus 5, although the second
  // row stood at -160 when it was pressed.
  EXPECT_EQ(tips->transform()->localPosition().y, -(5 + 200));
  // The click callback runs on each press, the closing one included.
  EXPECT_EQ(clicks, (std::vector<int>{1, 1, 1, 3}));
}

}  // namespace
