/*
 * Checks what a screen capture returns and what saving an image to the phone gallery leaves on
 * disk. The capture test sets the global screen size, takes a frame and puts a normal size back.
 * The gallery tests point the app paths at two temporary folders, save through a helper that turns
 * the callback into a plain value, then look at the files and the captured warnings. Screen size
 * and app paths are shared by the whole process, so a test must not leave its own values behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/app/app_paths.h"
#include "platform/assets/texture2d.h"
#include "platform/gallery/phone_gallery.h"
#include "platform/ui/screen.h"
#include "platform/ui/screen_capture.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

using engine::PhoneGallery;

TEST(ScreenCapture, PresentsABlankScreenSizedFrame) {
  engine::Screen::SetResolution(64, 32);
  auto frame = engine::ScreenCapture::CaptureScreenshotAsTexture();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width(), 64);
  EXPECT_EQ(frame->height(), 32);
  EXPECT_EQ(frame->GetPixel(0, 0), (engine::Color32{0, 0, 0, 255}));
  EXPECT_EQ(frame->GetPixel(63, 31), (engine::Color32{0, 0, 0, 255}));
  // With a size of zero there is no frame to hand out, so the result is empty rather than a 0x0
  // texture.
  engine::Screen::SetResolution(0, 0);
  EXPECT_FALSE(engine::ScreenCapture::CaptureScreenshotAsTexture());
  engine::Screen::SetResolution(1280, 720);
}

class Gallery : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(app / "builtin");
    ASSERT_TRUE(engine::AppPaths::Configure(app.path(), data.path()));
  }
  void TearDown() override { engine::AppPaths::Reset(); }

  struct Outcome {
    bool called = false, success = false;
    std::string path;
  };
  // The lambda writes to a local by reference, so the callback has to run before
  // SaveImageToGallery returns; otherwise called stays false.
  Outcome Save(const std::vector<uint8_t>& bytes, std::string_view album, std::string_view name) {
    Outcome o;
    PhoneGallery::SaveImageToGallery(bytes, album, name, [&](bool ok, const std::string& p) {
      o = {true, ok, p};
    });
    return o;
  }

  testing_support::TempDir app, data;
};

TEST_F(Gallery, SavesIntoTheAlbumFolderOfTheDataFolder) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 4};
  const Outcome o = Save(bytes, "Shots", "one.png");
  ASSERT_TRUE(o.called);
  EXPECT_TRUE(o.success);
  // Both paths are resolved first, so a symlink in the temporary folder's path can't make the same
  // file look different.
  const auto want = std::filesystem::weakly_canonical(data / "gallery/Shots/one.png");
  EXPECT_EQ(std::filesystem::weakly_canonical(o.path), want);
  std::ifstream in(want, std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);
  EXPECT_FALSE(std::filesystem::exists(want.string() + ".saving"));

  // One byte replaces four, so leftovers of the first save would show up as a longer file.
  EXPECT_TRUE(Save({9}, "Shots", "one.png").success);  // replaced in place
  std::ifstream again(want, std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(again), {}), std::vector<uint8_t>{9});
}

TEST_F(Gallery, NamesThatLeaveTheGalleryAreRefused) {
  testing_support::ConsoleCapture capture;
  const std::pair<const char*, const char*> hostile[] = {
      {"../..", "x.png"}, {"Shots", "../x.png"}, {"/tmp", "x.png"}, {"Shots", "sub/x.png"}, {"Shots", ""},
  };
  for (const auto& [album, name] : hostile) {
    SCOPED_TRACE(std::string(album) + " / " + name);
    const Outcome o = Save({1}, album, name);
    EXPECT_TRUE(o.called);
    EXPECT_FALSE(o.success);
  }
  // One warning for each of the five pairs: no refusal is silent and none is logged twice.
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "PhoneGallery"), 5);
  EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "x.png"));
}

TEST(GalleryUnconfigured, FailsWithoutAppFolders) {
  engine::AppPaths::Reset();
  testing_support::ConsoleCapture capture;
  // Starts as true so that a false can only come from the callback.
  bool success = true;
  PhoneGallery::SaveImageToGallery(std::vector<uint8_t>{1}, "a", "b.png",
                                   [&](bool ok, const std::string&) { success = ok; });
  EXPECT_FALSE(success);
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "not set up"), 1);
}

}  // namespace
