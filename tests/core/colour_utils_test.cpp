/*
 * Pins down the conversion between colours and hex text, including odd input, and then the same
 * functions as scripts see them. C++ passes a colour as one vector, while the Lua side passes and
 * receives four separate numbers. The script test has to bind the classes before it creates its
 * environment.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/util/color_utils.h"
#include "core/util/util_bindings.h"
#include "platform/lua/lua_env.h"

using Nox::ColorUtils;

namespace {

// Each component is multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and prints as 7f. Two
// digits are a minimum width, so 2.0 becomes 510 and prints as 1fe, making the text longer than
// eight characters.
TEST(ColourUtils, ColorToHex) {
  const struct {
    glm::vec4 color;
    const char* hex;
  } cases[] = {
      {{1.0f, 0.5f, 0.0f, 1.0f}, "ff7f00ff"},
      {ColorUtils::Grey(), "808080ff"},
      {ColorUtils::StageColor(), "81bbea80"},
      {ColorUtils::Translucent(), "ffffff80"},
      {{2.0f, 0.0f, 0.0f, 1.0f}, "1fe0000ff"},          // out of range keeps its integer
      {{-1.0f / 255.0f, 0.0f, 0.0f, 1.0f}, "ffffffff0000ff"},  // negatives in two's complement
  };
  for (const auto& c : cases) EXPECT_EQ(ColorUtils::ColorToHex(c.color), c.hex);
}

// The '#' characters are dropped wherever they stand, then pairs are read in the order r, g, b, a.
// A component without a full pair stays 1: "f00" gives f0 (240) for red, and the single 0 left
// over does not change green.
TEST(ColourUtils, HexToColor) {
  const struct {
    const char* hex;
    glm::vec4 color;
  } cases[] = {
      {"#ff0000", {1.0f, 0.0f, 0.0f, 1.0f}},
      {"#f00", {240.0f / 255.0f, 1.0f, 1.0f, 1.0f}},  // short forms are not expanded
      {"", {1.0f, 1.0f, 1.0f, 1.0f}},
      {"f", {1.0f, 1.0f, 1.0f, 1.0f}},
      {"##00#ff0080", {0.0f, 1.0f, 0.0f, 128.0f / 255.0f}},
      {"00000000ff", {0.0f, 0.0f, 0.0f, 0.0f}},  // characters past the alpha pair are ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(ColorUtils::HexToColor(c.hex), c.color);
  }
  EXPECT_THROW(ColorUtils::HexToColor("zz0000"), std::invalid_argument);
}

TEST(ColourUtils, ScaledComponentsBrightnessAndRoundTrip) {
  EXPECT_EQ(ColorUtils::Color(255, 0, 51, 255), glm::vec4(1.0f, 0.0f, 0.2f, 1.0f));
  EXPECT_EQ(ColorUtils::Color(255.0f, 127.5f, 0.0f, 0.0f), glm::vec4(1.0f, 0.5f, 0.0f, 0.0f));
  // The brightness is the largest component, here the red 2.0, and is not limited to 1.
  EXPECT_EQ(ColorUtils::GetHDRColorBrightness({2.0f, 0.5f, 1.0f, 0.1f}), 2.0f);
  EXPECT_EQ(ColorUtils::Red(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(ColorUtils::ColorToHex(ColorUtils::HexToColor("12abcdef")), "12abcdef");
}

TEST(ColourUtils, ScriptsSeeColoursAsFourNumbers) {
  BindUtilClasses();
  engine::lua::LuaEnv env;
  ASSERT_TRUE(env.DoString(R"(
    local C = Nox.ColorUtils
    assert(C.ColorToHex(1, 0.5, 0, 1) == "ff7f00ff")
    local r, g, b, a = C.HexToColor("#ff0000")
    assert(r == 1 and g == 0 and b == 0 and a == 1)
    assert(not pcall(C.HexToColor, "#gg0000"))
    r, g, b, a = C.Grey()
    assert(C.ColorToHex(r, g, b, a) == "808080ff")
    assert(C.GetHDRColorBrightness(2, 0.5, 1, 0.1) == 2)
    r = C.Color(255, 0, 0, 255)
    assert(r == 1)
    assert(Nox.NoxMenuItemIni.M_Pack_Module == "Nox/打包/分包编辑器窗口")
    assert(Nox.NoxMenuItemIni_Zh.M1_Check_Mat == "Nox/Shader/检查材质")
    assert(Nox.NoxMenuItemIni_Zh.M_Pack_Module == nil)
    local w = Nox.UWatchResult.New()
    w.costTime = 3
    assert(w.costTime == 3 and w.costMemory == 0)
    local i = Injection.New()
    i.name = "slot"
    assert(i.name == "slot" and i.value == nil)
  )"));
}

}  // namespace
