/*
 * Checks how registered enums turn into text and back, and how methods with certain name prefixes
 * become direct calls or buttons in the immediate-mode GUI. Two namespace-scope constants register
 * the enums and the panel classes, and the tests then look these up by type, so registration must
 * come first. The GUI tests share the state of ImmediateGui: Click queues a press, BeginPass
 * starts a pass, and a button drawn in that pass under the same label picks the press up.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/attributes.h"
#include "core/util/enum_utils.h"
#include "core/util/gui_utils.h"
#include "platform/gui/immediate_gui.h"

using engine::ImmediateGui;
using Nox::EnumUtils;
using Nox::GUIUtils;

namespace {

enum class Fish { Shark = 1, Whale = 2, Tuna = 3 };
// Each named value above zero has its own bit, so a sum such as 5 splits in one way into Read (1)
// and Exec (4).
enum class Access { None = 0, Read = 1, Write = 2, Exec = 4 };

// The value is of no interest; initialising it runs the registration at namespace scope, before a
// test body can ask for the enums. Whale has no description and Tuna an empty one, because the two
// cases read differently later.
const bool described = [] {
  engine::DescribeEnum<Fish>("Test.Fish").Value("Shark", Fish::Shark, "大白鲨").Value("Whale", Fish::Whale).Value(
      "Tuna", Fish::Tuna, "");
  // The true argument goes with the flag behaviour tested below: 5 reads as two names here, while
  // Fish, described without it, falls back to the number for an unknown value.
  engine::DescribeEnum<Access>("Test.Access", true)
      .Value("None", Access::None)
      .Value("Read", Access::Read, "readable")
      .Value("Write", Access::Write)
      .Value("Exec", Access::Exec);
  return true;
}();

TEST(EnumUtilsTest, DescriptionsAndTextForms) {
  EXPECT_EQ(EnumUtils::ToDescription(Fish::Shark), "大白鲨");
  EXPECT_EQ(EnumUtils::ToDescription(Fish::Whale), "Whale");  // no description: the name
  EXPECT_EQ(EnumUtils::ToDescription(Fish::Tuna), "");        // an empty description is still one
  EXPECT_EQ(EnumUtils::ToDescription(static_cast<Fish>(9)), "9");
  EXPECT_EQ(EnumUtils::GetEnumDescription<Fish>(1), "大白鲨");
  EXPECT_EQ(EnumUtils::GetEnumDescription<Fish>(std::any(Fish::Whale)), "Whale");
  // The any must hold a Fish. An int inside it is refused, even though 3 is Tuna's number and a
  // plain int argument is accepted above.
  EXPECT_THROW(EnumUtils::GetEnumDescription<Fish>(std::any(3)), std::invalid_argument);

  // Flag combinations read as their names; the combination has no description.
  EXPECT_EQ(EnumUtils::ToDescription(Access::Read), "readable");
  EXPECT_EQ(EnumUtils::ToDescription(static_cast<Access>(5)), "Read, Exec");
  // No registered value has bit 8, so the number itself is the text.
  EXPECT_EQ(EnumUtils::ToDescription(static_cast<Access>(8)), "8");
  EXPECT_EQ(EnumUtils::ToDescription(Access::None), "None");
}

TEST(EnumUtilsTest, ParseRules) {
  const engine::EnumInfo* info = engine::EnumInfo::Of<Access>();
  ASSERT_NE(info, nullptr);
  // Names are case-sensitive and may have blanks around them, comma lists are combined (1 + 4
  // gives 5), and signed integers pass without matching a name. An empty item, as after the comma
  // in "Read,", fails the whole text.
  const struct {
    const char* text;
    std::optional<int64_t> value;
  } cases[] = {
      {"Write", 2}, {" Read , Exec ", 5}, {"12", 12}, {"-3", -3}, {"+4", 4},
      {"write", std::nullopt}, {"Read,", std::nullopt}, {"", std::nullopt}, {"1x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(info->Parse(c.text, &error), c.value);
    // The error text is filled exactly when there is no value, so a caller can test either one.
    EXPECT_EQ(error.empty(), c.value.has_value());
  }
}

class Panel {
 public:
  // Makes Panel polymorphic, so the real type of a BossPanel can be found through a Panel
  // reference; without this TT_Boss would be missed.
  virtual ~Panel() = default;
  void T_Reset() { ++resets; }
  void TC_Spawn() { ++spawns; }
  void TC_Clear() { ++clears; }
  void TT_Top() { ++tops; }
  void Plain() { ++plains; }
  int resets = 0, spawns = 0, clears = 0, tops = 0, plains = 0;
};

class BossPanel : public Panel {
 public:
  void TT_Boss() { ++bosses; }
  int bosses = 0;
};

// Annotate applies to whatever was named last: before the first member that is the type itself,
// afterwards the member or method just added. Moving an Annotate line therefore changes what it
// describes.
const bool typesDescribed = [] {
  engine::DescribeType<Panel>("Test.Panel")
      .Annotate(std::make_shared<Nox::NameAttribute>("Test panel"))
      .Member("resets")
      .Annotate(std::make_shared<Nox::DescAttribute>("how often"))
      .Method("T_Reset", &Panel::T_Reset)
      .Method("TC_Spawn", &Panel::TC_Spawn)
      .Annotate(std::make_shared<Nox::NameAttribute>("Spawn fish"))
      .Annotate(std::make_shared<Nox::DescAttribute>("makes one"))
      .Method("TC_Clear", &Panel::TC_Clear)
      .Method("TT_Top", &Panel::TT_Top)
      .Method("Plain", &Panel::Plain);
  engine::DescribeType<BossPanel>("Test.BossPanel").Base<Panel>().Method("TT_Boss", &BossPanel::TT_Boss);
  return true;
}();

std::vector<std::string> ButtonLabels() {
  std::vector<std::string> labels;
  for (const auto& e : ImmediateGui::Elements()) {
    if (e.kind == ImmediateGui::Element::Kind::Button) labels.push_back(e.label);
  }
  return labels;
}

TEST(GUIUtilsTest, NamesAndDescriptions) {
  const engine::TypeInfo& panel = *engine::TypeInfo::Of<Panel>();
  const engine::TypeInfo& boss = *engine::TypeInfo::Of<BossPanel>();
  EXPECT_EQ(GUIUtils::GetTypeName(panel), "Test panel");
  EXPECT_EQ(GUIUtils::GetTypeName(boss), "Test.BossPanel");  // the base's name is not inherited
  EXPECT_EQ(GUIUtils::GetMemberDesc(panel, "resets"), "how often");
  EXPECT_EQ(GUIUtils::GetMemberDesc(boss, "TC_Spawn"), "makes one");
  EXPECT_EQ(GUIUtils::GetMemberDesc(panel, "TC_Clear"), std::nullopt);
  EXPECT_EQ(GUIUtils::GetMemberDesc(panel, "missing"), std::nullopt);
  EXPECT_EQ(GUIUtils::GetMethodName(*panel.FindMember("TC_Spawn")), "Spawn fish");
  EXPECT_EQ(GUIUtils::GetMethodName(*panel.FindMember("T_Reset")), std::nullopt);
}

// T_ methods run on each CallTestFunction, TC_ methods become buttons, TT_ methods wait for
// CallTestTopFunction, and Plain has no prefix and is left alone. A button shows the NameAttribute
// if there is one, otherwise the method name without its prefix, so TC_Clear reads "Clear".
TEST(GUIUtilsTest, TestFunctionsRunEveryPassOrOnClick) {
  BossPanel panel;
  Panel& asBase = panel;  // the object's own type decides, as reflection does
  ImmediateGui::BeginPass();
  GUIUtils::CallTestFunction(asBase);
  EXPECT_EQ(panel.resets, 1);
  EXPECT_EQ(ButtonLabels(), (std::vector<std::string>{"Spawn fish", "Clear"}));
  EXPECT_EQ(panel.spawns, 0);

  // The click has to be queued before the pass that draws the button; spawns then goes from 0 to 1
  // in that pass.
  ImmediateGui::Click("Spawn fish");
  ImmediateGui::BeginPass();
  GUIUtils::CallTestFunction(asBase);
  EXPECT_EQ(panel.resets, 2);
  EXPECT_EQ(panel.spawns, 1);
  EXPECT_EQ(panel.clears, 0);
  EXPECT_EQ(panel.plains, 0);

  GUIUtils::CallTestTopFunction(asBase);
  EXPECT_EQ(panel.tops, 1);
  EXPECT_EQ(panel.bosses, 1);

  ImmediateGui::Click("Clear");
  ImmediateGui::BeginPass();
  // The three pairs are T_Reset, TC_Spawn and TC_Clear. Fetching them runs nothing: resets reaches
  // 3 and the queued click takes effect when the loop calls the actions.
  auto actions = GUIUtils::GetCallTestFunction(panel);
  EXPECT_EQ(actions.size(), 3u);
  for (auto& [op, action] : actions) action(op);
  EXPECT_EQ(panel.resets, 3);
  EXPECT_EQ(panel.clears, 1);
  EXPECT_EQ(ButtonLabels(), (std::vector<std::string>{"Spawn fish", "Clear"}));
}

TEST(GUIUtilsTest, OperationsWithArgumentsFailAndRulesAreBoxes) {
  struct Taker {
    void TC_Take(int) {}
  } taker;
  engine::DescribeType<Taker>("Test.Taker").Method("TC_Take", &Taker::TC_Take);
  // Queues a press for the button that TC_Take would get. Its int parameter cannot be supplied, so
  // the call throws.
  ImmediateGui::Click("Take");
  ImmediateGui::BeginPass();
  EXPECT_THROW(GUIUtils::CallTestFunction(taker), std::invalid_argument);

  ImmediateGui::BeginPass();
  GUIUtils::HLine(2.0f);
  GUIUtils::VLine(3.0f);
  int pressed = 0;
  GUIUtils::Button("ok", [&] { ++pressed; });
  using E = ImmediateGui::Element;
  // A horizontal line carries its 2 in the last field and a vertical one its 3 in the field
  // before; the other size stays 0.
  EXPECT_EQ(ImmediateGui::Elements(), (std::vector<E>{{E::Kind::Box, "", 0.0f, 2.0f},
                                                      {E::Kind::Box, "", 3.0f, 0.0f},
                                                      {E::Kind::Button, "ok", 0.0f, 0.0f}}));
  EXPECT_EQ(pressed, 0);
  ImmediateGui::Click("ok");
  ImmediateGui::BeginPass();
  // This button also uses the click up, so the second "ok" in the same pass finds none and pressed
  // stays 0.
  GUIUtils::Button("ok", nullptr);  // clicked with no action: nothing
  GUIUtils::Button("ok", [&] { ++pressed; });
  EXPECT_EQ(pressed, 0);
}

}  // namespace
