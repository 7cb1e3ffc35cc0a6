// The demo's render frames through nox-client: its pipeline asset's renderer
// draws the fish camera and its overlay with the override-camera features and
// the perspective render-objects pass, the script's boss mode switches the
// second feature on, and --dump-frame writes what a frame recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/demo_client.h"

namespace {

namespace fs = std::filesystem;
using e2e::DemoPackage;

// A file that cannot be opened gives no lines, the same as an empty one, so callers check for
// content before they trust that something is absent.
std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Where `needle` is found at or after `from`; lines.size() when it is not.
std::size_t FindLine(const std::vector<std::string>& lines, const std::string& needle, std::size_t from = 0) {
  // The line at `from` is searched too, so a caller that passes its last match can find the next
  // needle on that same line.
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].find(needle) != std::string::npos) return i;
  }
  return lines.size();
}

// Takes one dump and walks it from top to bottom, so it proves the order of the passes across both
// cameras and not just their presence.
TEST(DemoRenderTest, DumpFrameShowsTheFeaturesPassesInOrder) {
  DemoPackage package;
  const fs::path dump = package.app().parent_path() / "frame.txt";
  // The limit of 32 frames leaves room to reach frame 30, which comes after the script has turned
  // boss mode on.
  const auto run = package.Run({"--dump-frame", "30", dump.string()}, 32);
  ASSERT_EQ(run.status, 0) << run.Text();
  EXPECT_NE(run.Find("game: boss mode: the view axis at 640, 360"), e2e::ClientRun::npos) << run.Text();
  const auto lines = ReadLines(dump);
  // Stops here on an empty dump, since the loop below would pass without looking at anything.
  ASSERT_FALSE(lines.empty());
  // One command a line: camera | buffer | command with its parameters.
  for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 2) << line;
  // Each entry is a part of a line, and other commands may stand between two entries. Those
  // without a camera name rely on their place in the list to tie them to the right pass.
  const std::vector<std::string> order = {
      "FishCamera | SetupCamera | SetViewProjection",
      "FishCamera | DrawOpaqueObjects | Stage Opaque",
      "FishCamera | OverrideCameraRenderFeature | SetGlobalVector _KeshPerspectiveLineZ=(0, 0, 0.0020006, -0.980594)",
      "FishCamera | OverrideCameraRenderFeature | SetGlobalFloat _KeshPerspectiveRenderer=1",
      "sorting=CommonOpaque queue=0..2500 layers=0x1200",
      "sorting=CommonOpaque queue=0..2500 layers=0x1000",  // the second feature, on since the boss mode
      "FishCamera | BossPerspective | SetGlobalVector _KeshPerspectiveLineZ=",
      "FishCamera | DrawSkybox | Stage Skybox",
      "FishCamera | DrawTransparentObjects | Stage Transparent",
      "sorting=CommonTransparent queue=2501..5000 layers=0x1200",
      "UICamera | SetupCamera | SetViewProjection",
      "UICamera | OverrideCameraRenderFeature | SetGlobalFloat _KeshPerspectiveRenderer=1",
      "UICamera | FinalBlit | Blit source=colorA destination=camera",
  };
  std::size_t at = 0;
  for (const std::string& needle : order) {
    // Searching on from the previous match is what enforces the order: a needle that occurs only
    // earlier in the dump counts as missing.
    at = FindLine(lines, needle, at);
    ASSERT_LT(at, lines.size()) << "missing, or out of order: " << needle;
  }
  // The first feature draws with the control's field of view (20 degrees).
  EXPECT_LT(FindLine(lines, "projection=[3.1901 0 0 0 0 5.67128"), lines.size());
  EXPECT_EQ(FindLine(lines, "UICamera | DrawSkybox"), lines.size());  // overlays draw no skybox
}

TEST(DemoRenderTest, DumpFrameRefusalsAreClear) {
  DemoPackage package;
  const fs::path dir = package.app().parent_path();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Arguments that cannot be used (frame 0, a word for a number, no file) end with status 2 and
  // the usage text. Well-formed ones that fail during the run end with status 1: frame 50 lies
  // beyond the limit of 5, and the last path has no folder to write into.
  for (const Case& c : {Case{{"--dump-frame", "0", (dir / "a.txt").string()}, 2, "usage: nox-client"},
                        Case{{"--dump-frame", "x", (dir / "a.txt").string()}, 2, "usage: nox-client"},
                        Case{{"--dump-frame", "3"}, 2, "usage: nox-client"},
                        Case{{"--dump-frame", "50", (dir / "late.txt").string()}, 1, "frame 50 was not reached"},
                        Case{{"--dump-frame", "2", (dir / "no/such/dir/f.txt").string()}, 1, "cannot dump frame 2"}}) {
    const auto run = package.Run(c.args, 5);
    EXPECT_EQ(run.status, c.status) << run.Text();
    EXPECT_NE(run.Find(c.message), e2e::ClientRun::npos) << run.Text();
  }
  // A run that ends before its frame leaves no file behind, not even an empty one.
  EXPECT_FALSE(fs::exists(dir / "late.txt"));
}

TEST(DemoRenderTest, AFeatureTheClientCannotMakeIsLeftOutAndTheRestDraw) {
  DemoPackage package;
  const fs::path asset = package.builtin("render/FishRenderer.asset");
  std::ifstream in(asset);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string from = R"("type": "RenderObjects")";
  // Without a match, the replace below would get npos as its position and throw.
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), R"("type": "FeatureOfANewerBuild")");
  // The temporary stream closes at the end of this statement, so the new text is on disk before
  // the client starts.
  std::ofstream(asset, std::ios::trunc) << text;

  const fs::path dump = package.app().parent_path() / "frame.txt";
  const auto run = package.Run({"--dump-frame", "30", dump.string()}, 32);
  ASSERT_EQ(run.status, 0) << run.Text();
  const auto errors = run.Errors();
  // Exactly one error, and a fatal check because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u) << run.Text();
  EXPECT_NE(errors[0].find("Renderer 'render/FishRenderer.asset': unknown render feature type 'FeatureOfANewerBuild'"),
            std::string::npos);
  const auto lines = ReadLines(dump);
  EXPECT_LT(FindLine(lines, "FishCamera | OverrideCameraRenderFeature | SetGlobalFloat _KeshPerspectiveRenderer=1"),
            lines.size());
  // The check above fails on an empty dump, so this absence cannot pass for want of lines.
  EXPECT_EQ(FindLine(lines, "BossPerspective"), lines.size());
}

}  // namespace
