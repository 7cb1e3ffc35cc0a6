/*
 * Reads screen settings from text, applies them to the global Screen and checks the result. Each
 * read parses one setting into an optional field and reports bad text through the error string;
 * Apply then checks the fields against each other and sets the screen. Screen is shared by the
 * process, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/screen_options.h"

namespace {

using engine::Rect;
using engine::Screen;
using engine::ScreenOptions;
using engine::ScreenOrientation;

class ScreenOptionsTest : public ::testing::Test {
 protected:
  void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenOptionsTest, AppliesSizeOrientationAndSafeAreaTogether) {
  ScreenOptions options;
  std::string error;
  // Given before the size: the safe area still survives the new size.
  ASSERT_TRUE(options.ReadSafeArea("90,0,2210,1080", &error)) << error;
  ASSERT_TRUE(options.ReadSize("2340x1080", &error)) << error;
  ASSERT_TRUE(options.ReadOrientation("landscape-left", &error)) << error;
  ASSERT_TRUE(options.Apply(&error)) << error;
  EXPECT_EQ(Screen::width(), 2340);
  EXPECT_EQ(Screen::height(), 1080);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  // The area spans x from 90 to 2300, which fits the width of 2340.
  EXPECT_EQ(Screen::safeArea(), (Rect{90, 0, 2210, 1080}));

  // Nothing given: the screen stays as it is.
  ASSERT_TRUE(ScreenOptions{}.Apply(&error));
  EXPECT_EQ(Screen::width(), 2340);
}

TEST_F(ScreenOptionsTest, RefusesTextThatIsNoSettingAndSafeAreasOffTheScreen) {
  ScreenOptions options;
  std::string error;
  for (const char* size : {"", "1280", "1280x", "x720", "0x720", "1280x720x3", "-5x10", "1280X720", "99999x10"}) {
    EXPECT_FALSE(options.ReadSize(size, &error)) << size;
    EXPECT_NE(error.find("WIDTHxHEIGHT"), std::string::npos);
  }
  for (const char* name : {"", "Portrait", "landscape", "auto"}) EXPECT_FALSE(options.ReadOrientation(name, &error));
  for (const char* area : {"", "1,2,3", "1,2,3,4,5", "1,2,3,x", "-1,0,10,10", "1.5,0,10,10"})
    EXPECT_FALSE(options.ReadSafeArea(area, &error)) << area;
  // A refused read leaves its field empty, so bad text never gets as far as Apply.
  EXPECT_FALSE(options.width || options.orientation || options.safeArea);

  ASSERT_TRUE(options.ReadSize("800x600", &error));
  // Fine as text, but 10 + 800 = 810 runs past the width of 800, which can be seen only once Apply
  // has both values.
  ASSERT_TRUE(options.ReadSafeArea("10,0,800,600", &error));
  EXPECT_FALSE(options.Apply(&error));
  EXPECT_NE(error.find("800x600"), std::string::npos) << error;
  // A width of 800 here would mean that Apply set the size before it had checked the area.
  EXPECT_EQ(Screen::width(), 1280) << "nothing is set";
}

}  // namespace
