/*
 * Tests a scrolling list that shows many items through a small pool of reused cells. SetTotalCount
 * builds the pool and lays it out; from then on the scroller's position drives the view, which
 * gives each cell an item index and a place between 0 and 1, with 0.5 as the middle. Selections
 * arrive through SelectCell, a click, a scroll, a jump or a drag that snaps, and they are reported
 * through one callback. The fixture records loads, places and selections from the view's
 * callbacks, and the tests compare those records with the cells and the scroller.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/engine/engine.h"
#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_env.h"
#include "platform/tween/ease.h"
#include "platform/ui/button.h"
#include "platform/ui/scroller.h"
#include "support/engine_fixture.h"
#include "ui/scroll/cell.h"
#include "ui/scroll/circular_index.h"
#include "ui/scroll/scroll_view.h"
#include "ui/ui_bindings.h"

namespace {

using Orrin::UI::Cell;
using Orrin::UI::CircularIndex;
using Orrin::UI::ScrollView;

// Wires a list by hand: scroller, container and cell template are set before a test calls
// SetTotalCount, because that call already makes cells from the template. The callbacks capture
// the fixture and write to its members.
class ScrollViewTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
    engine::SceneObject* root = Make("List");
    scroller_ = root->AddComponent<engine::Scroller>();
    view_ = root->AddComponent<ScrollView>();
    view_->scroller = scroller_;
    view_->cellContainer = Make("Content", root)->transform();
    prefab_ = Make("CellTemplate");
    // The template is a live object in the scene, so it is switched off to keep it from acting as
    // a cell of its own.
    prefab_->SetActive(false);
    auto* cell = prefab_->AddComponent<Cell>();
    cell->button = Make("Button", prefab_)->AddComponent<engine::Button>();
    view_->cellPrefab = prefab_;
    view_->OnCellLoad([this](engine::SceneObject* cell, int index) {
      ++loads_;
      loaded_cells_.insert(cell);
      (void)index;
    });
    view_->OnCellPosition([this](engine::SceneObject* cell, float position) {
      // Keyed by item index, and entries are not removed, so an item that has scrolled out keeps
      // the last place reported for it.
      places_[cell->GetComponent<Cell>()->Index] = position;
    });
    view_->OnSelectionChanged([this](int index) { selections_.push_back(index); });
  }

  std::vector<Cell*> Cells() const {
    std::vector<Cell*> out;
    // A pool slot yields null once its cell has been destroyed, so the result can hold null
    // pointers, and its size stays that of the pool.
    for (const auto& cell : view_->pool) out.push_back(static_cast<Cell*>(cell.Get()));
    return out;
  }

  // Item index -> place of the cells shown after the last layout.
  std::map<int, float> Shown() const {
    // A map holds one place for each item, so a looping list that shows an item twice would lose
    // one of them. The looping test collects pairs instead.
    std::map<int, float> out;
    for (Cell* cell : Cells())
      if (cell && cell->IsVisible()) out[cell->Index] = cell->currentPosition;
    return out;
  }

  engine::Scroller* scroller_ = nullptr;
  ScrollView* view_ = nullptr;
  engine::SceneObject* prefab_ = nullptr;
  int loads_ = 0;
  std::set<engine::SceneObject*> loaded_cells_;
  std::map<int, float> places_;
  std::vector<int> selections_;
};

// C++'s remainder keeps the sign of the left operand: -6 % 5 is -1, which has to be shifted by 5
// to reach 4. A size of 0 gives 0, where a plain remainder would divide by zero.
TEST(CircularIndexTest, WrapsIntoTheRange) {
  EXPECT_EQ(CircularIndex(-1, 5), 4);
  EXPECT_EQ(CircularIndex(-5, 5), 0);
  EXPECT_EQ(CircularIndex(-6, 5), 4);
  EXPECT_EQ(CircularIndex(7, 5), 2);
  EXPECT_EQ(CircularIndex(3, 0), 0);
  EXPECT_EQ(CircularIndex(-3, 0), 0);
}

TEST_F(ScrollViewTest, PositionThreeShowsItemsOneToFiveWithThreeInTheMiddle) {
  view_->SetTotalCount(10);
  view_->UpdatePosition(3.0f);
  ASSERT_EQ(view_->pool.size(), 5u) << "five slots cover the view; no sixth is needed";
  const std::map<int, float> shown = Shown();
  ASSERT_EQ(shown.size(), 5u);
  // Cells are 0.2 apart around the middle, so item i lies at 0.5 + (i - 3) x 0.2: item 1 at 0.1
  // and item 5 at 0.9.
  const float expected[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(shown.contains(i + 1)) << i + 1;
    EXPECT_NEAR(shown.at(i + 1), expected[i], 1e-5f);
    EXPECT_NEAR(places_.at(i + 1), expected[i], 1e-5f) << "the script is told the same place";
  }
}

TEST_F(ScrollViewTest, NoItemsHideEveryCellButThePoolIsMade) {
  view_->SetTotalCount(0);
  EXPECT_EQ(view_->pool.size(), 5u);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(loads_, 0);
}

TEST_F(ScrollViewTest, ALoopingListOfThreeRepeatsItsItems) {
  view_->loop = true;
  view_->SetTotalCount(3);
  view_->UpdatePosition(3.0f);
  std::vector<int> order;
  std::vector<std::pair<float, int>> by_place;
  for (Cell* cell : Cells())
    if (cell->IsVisible()) by_place.emplace_back(cell->currentPosition, cell->Index);
  // The order in the pool need not be the order on screen, so the cells are sorted by place.
  // Positions 1 to 5 taken modulo 3 then read 1, 2, 0, 1, 2.
  std::sort(by_place.begin(), by_place.end());
  for (const auto& [place, index] : by_place) order.push_back(index);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1, 2}));
}

// The count of 1 switches off both settings on the objects themselves, and a later count of 10
// does not bring them back. A caller that wants looping or dragging again has to turn it on.
TEST_F(ScrollViewTest, FewerThanTwoItemsStopLoopingAndDraggingForGood) {
  view_->loop = true;
  view_->SetTotalCount(1);
  EXPECT_FALSE(view_->Loop());
  EXPECT_FALSE(scroller_->draggable);
  view_->SetTotalCount(10);
  EXPECT_FALSE(view_->Loop());
  EXPECT_FALSE(scroller_->draggable);
  EXPECT_EQ(scroller_->totalCount(), 10);
}

TEST_F(ScrollViewTest, SelectionRequestsOutsideTheItemsOrForTheSelectedOneAreIgnored) {
  view_->loop = true;
  view_->SetTotalCount(5);
  view_->SelectCell(4);
  EXPECT_EQ(selections_, (std::vector<int>{4}));
  view_->SelectNextCell();
  view_->SelectCell(-1);
  view_->SelectCell(5);
  EXPECT_EQ(selections_, (std::vector<int>{4})) << "no wrap past the last item, even looping";
  // 60 frames of 0.02 s are 1.2 s, enough for the scroll started by SelectCell(4) to end before
  // the jump.
  for (int i = 0; i < 60; ++i) engine::Engine::Tick(0.02f);
  selections_.clear();
  // The jump itself reports item 1 as selected, so the SelectCell(1) that follows adds nothing.
  // After 0 the previous item would be -1, which is refused.
  scroller_->JumpTo(1.0f);
  view_->SelectCell(1);
  view_->SelectCell(0);
  view_->SelectPrevCell();
  EXPECT_EQ(selections_, (std::vector<int>{1, 0})) << "the jump selected 1; then 0; nothing before 0";
  for (int i = 0; i < 60; ++i) engine::Engine::Tick(0.02f);

  // Dragged away from the selection, scrolling to it again still does nothing.
  engine::PointerEventData drag;
  scroller_->OnBeginDrag(drag);
  drag.delta = {0, 50};
  scroller_->OnDrag(drag);
  const float before = scroller_->position();
  EXPECT_GT(before, 0.0f);
  view_->ScrollTo(0, 1.0f, 3);
  EXPECT_FALSE(scroller_->isScrolling());
  EXPECT_EQ(scroller_->position(), before);
}

TEST_F(ScrollViewTest, SelectingTwiceRefreshesAndScrollsOnce) {
  view_->SetTotalCount(10);
  const int loads = loads_;
  view_->SelectCell(2);
  // The five slots around position 0 stand for items -2 to 2. The list does not loop, so the first
  // two stay hidden and are not loaded.
  EXPECT_EQ(loads_ - loads, 3) << "the forced refresh reloads every visible cell (items 0 to 2 at position 0)";
  EXPECT_TRUE(scroller_->isScrolling());
  for (int i = 0; i < 30; ++i) engine::Engine::Tick(0.02f);
  EXPECT_FALSE(scroller_->isScrolling());
  const int settled = loads_;
  view_->SelectCell(2);
  EXPECT_EQ(loads_, settled);
  EXPECT_FALSE(scroller_->isScrolling());
  EXPECT_NEAR(scroller_->position(), 2.0f, 1e-6f);
}

TEST_F(ScrollViewTest, TheEasedScrollFollowsItsCurveFrameByFrame) {
  view_->SetTotalCount(10);
  // The view takes its easing as a number, and 14 selects the curve that the loop below computes
  // as Ease::OutCubic.
  const float ease_out_cubic = 14;
  view_->ScrollTo(4, 1.0f, static_cast<int>(ease_out_cubic));
  for (int frame = 1; frame <= 10; ++frame) {
    engine::Engine::Tick(0.1f);
    const float t = static_cast<float>(frame) * 0.1f;
    // The expected place is the end position times the curve at that share of the one second. At
    // frame 5, t = 0.5 gives 1 - 0.5^3 = 0.875, so the position is 3.5.
    EXPECT_NEAR(scroller_->position(), 4.0f * engine::EaseValue(engine::Ease::OutCubic, t), 1e-4f) << frame;
    EXPECT_NEAR(view_->currentPosition, scroller_->position(), 1e-6f) << "the view lays out where the scroller is";
  }
  EXPECT_EQ(selections_, (std::vector<int>{4}));
  EXPECT_FALSE(scroller_->isScrolling());
}

TEST_F(ScrollViewTest, ClickingACellSelectsItAndTheSelectedCellHidesItsButton) {
  view_->SetTotalCount(10);
  Cell* second = nullptr;
  for (Cell* cell : Cells())
    if (cell->Index == 1) second = cell;
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->button->sceneObject()->activeSelf());
  // A click takes the same path as a selection request: it reports the item, stores it in the
  // shared context, refreshes the cells so the button disappears, and starts a scroll.
  second->button->Press();
  EXPECT_EQ(selections_, (std::vector<int>{1}));
  EXPECT_EQ(view_->Context.SelectedIndex, 1);
  EXPECT_FALSE(second->button->sceneObject()->activeSelf());
  EXPECT_TRUE(scroller_->isScrolling());
}

TEST_F(ScrollViewTest, CellsAreReusedNotRecreatedWhileScrolling) {
  view_->SetTotalCount(1000);
  const std::vector<Cell*> pool = Cells();
  const std::size_t objects = engine::LiveObjectCount();
  view_->ScrollTo(999, 5.0f, 0);
  // 300 frames of 1/60 s cover the five seconds of the scroll. Unchanged cell pointers and an
  // unchanged object count together show that nothing was created or destroyed on the way past a
  // thousand items.
  for (int i = 0; i < 300; ++i) engine::Engine::Tick(1.0f / 60.0f);
  EXPECT_EQ(Cells(), pool);
  EXPECT_EQ(engine::LiveObjectCount(), objects);
  std::set<engine::SceneObject*> pool_objects;
  for (Cell* cell : pool) pool_objects.insert(cell->sceneObject());
  for (engine::SceneObject* o : loaded_cells_) EXPECT_TRUE(pool_objects.contains(o));
  const std::map<int, float> shown = Shown();
  EXPECT_EQ(shown.begin()->first, 997);
  EXPECT_EQ(shown.rbegin()->first, 999) << "nothing past the last item";
  EXPECT_NEAR(shown.at(999), 0.5f, 1e-4f);
}

// The missing component surfaces as an exception out of SetTotalCount, with the template's object
// name in its text. The pool is left empty, not partly filled.
TEST_F(ScrollViewTest, ATemplateWithoutTheCellComponentFailsTheLayout) {
  engine::SceneObject* plain = Make("Plain");
  view_->cellPrefab = plain;
  try {
    view_->SetTotalCount(3);
    FAIL() << "no error";
  } catch (const Orrin::UI::MissingComponentException& e) {
    EXPECT_EQ(std::string(e.what()), "BrindleCell<Orrin.UI.Context> component not found in Plain.");
  }
  EXPECT_TRUE(view_->pool.empty());
}

TEST_F(ScrollViewTest, ADraggedListSnapsToTheNearestItemAndSelectsIt) {
  view_->SetTotalCount(10);
  auto* rect = view_->sceneObject()->AddComponent<engine::RectTransform>();
  // The view's height turns drag pixels into items: 1100 / 500 = 2.2. Inertia is off so that the
  // release does not carry the list further before it snaps to 2.
  rect->sizeDelta = {100, 500};
  scroller_->inertia = false;
  engine::PointerEventData event;
  scroller_->OnBeginDrag(event);
  event.delta = {0, 1100};  // 2.2 items at one item per view height
  scroller_->OnDrag(event);
  engine::Engine::Tick(0.02f);
  scroller_->OnEndDrag(event);
  EXPECT_NEAR(scroller_->position(), 2.2f, 1e-4f);
  for (int i = 0; i < 30; ++i) engine::Engine::Tick(0.02f);
  EXPECT_NEAR(scroller_->position(), 2.0f, 1e-5f);
  EXPECT_EQ(selections_, (std::vector<int>{2}));

  // Past the start the list comes back on its own.
  scroller_->OnBeginDrag(event);
  event.delta = {0, -3000};
  // 3000 pixels the other way are six items, far more than the two that lie before the current
  // position, so the list ends up below 0. On release it returns to item 0 and selects it.
  scroller_->OnDrag(event);
  scroller_->OnEndDrag(event);
  EXPECT_LT(scroller_->position(), 0.0f);
  for (int i = 0; i < 120; ++i) engine::Engine::Tick(0.02f);
  EXPECT_NEAR(scroller_->position(), 0.0f, 1e-3f);
  EXPECT_EQ(selections_.back(), 0);

  scroller_->draggable = false;
  scroller_->OnBeginDrag(event);
  event.delta = {0, 500};
  scroller_->OnDrag(event);
  EXPECT_NEAR(scroller_->position(), 0.0f, 1e-3f) << "a list that is not draggable does not move";
}

TEST_F(ScrollViewTest, TheFacadeReachesTheViewAndAnswersNeutrallyWithoutOne) {
  engine::lua::BindEngineClasses();
  BindUiClasses();
  engine::lua::LuaEnv env;
  env.SetGlobal("list", view_->sceneObject());
  env.SetGlobal("plain", Make("Plain"));
  // The calls on an object without a view, and on nil, must pass without an error, or the script
  // would stop there. Two selections are counted: SelectCell reports 3 and the scroll of no
  // duration reports 6. Writing SelectedIndex directly afterwards reports nothing.
  const auto result = env.DoString(R"(
    local H = Orrin.UI.UIHelper
    local ok, view = H.TryGetScrollView(list)
    local none, missing = H.TryGetScrollView(plain)
    H.SetCellTotalCount(plain, 3)
    H.SelectCell(nil, 1)
    selected = {}
    H.AddSelectionChanged(list, function(i) selected[#selected + 1] = i end)
    H.SetCellTotalCount(list, 20)
    H.SelectCell(list, 3)
    H.ScrollTo(list, 6, 0, 0)
    view.Context.SelectedIndex = 6
    return ok, view == list:GetComponent("Orrin.UI.ScrollView"), none, missing == nil, #selected, selected[2],
           view.ItemsSourceCount
  )");
  ASSERT_TRUE(result);
  EXPECT_TRUE((*result)[0].AsBool());
  EXPECT_TRUE((*result)[1].AsBool());
  EXPECT_FALSE((*result)[2].AsBool());
  EXPECT_TRUE((*result)[3].AsBool());
  EXPECT_EQ((*result)[4].AsInteger(), 2);
  EXPECT_EQ((*result)[5].AsInteger(), 6);
  EXPECT_EQ((*result)[6].AsInteger(), 20);
  EXPECT_EQ(scroller_->position(), 6.0f) << "a scroll of no duration jumps";
}

// At position 2 the five slots stand for items 0 to 4, which all exist, so an intact pool would
// show five cells. The destroyed one leaves a null slot that the layout skips and does not refill.
TEST_F(ScrollViewTest, ACellDestroyedElsewhereLeavesItsSlotEmpty) {
  view_->SetTotalCount(10);
  engine::Object::DestroyImmediate(Cells()[1]->sceneObject());
  view_->UpdatePosition(2.0f);
  EXPECT_EQ(view_->pool.size(), 5u);
  EXPECT_EQ(Shown().size(), 4u);
}

}  // namespace
