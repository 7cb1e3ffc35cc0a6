/*
 * Builds small asset bundles in a temporary folder, turns that folder plus a dependency text into
 * a catalogue, and checks what can be read back from it. The first two tests call the library
 * directly: one follows the catalogue's two tables through encoding and decoding, the other checks
 * the error given for bad input. The last test runs the nox-pack command on the same kind of data,
 * each step using files the step before wrote, so its commands cannot be reordered.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/bundle/asset_bundle_builder.h"
#include "resources/catalogue/catalogue_files.h"
#include "support/console_capture.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using testing_support::RunCommand;
using testing_support::ShellQuote;
namespace fs = std::filesystem;

// The one-byte content is filler, because these tests look only at entry names. A failed ASSERT
// leaves just this helper, so the calling test carries on without the bundle.
void Bundle(const fs::path& path, const std::vector<std::string>& entries) {
  std::vector<engine::BundleEntry> list;
  for (const auto& e : entries) list.push_back({e, {'x'}});
  ASSERT_TRUE(engine::BuildAssetBundle(path.string(), list));
}

TEST(CatalogueFiles, MadeFromAFolderOfBundlesAndReadBackThroughTheEnvelope) {
  testing_support::TempDir dir;
  Bundle(dir / "ui" / "main.bundle", {"ui/Main.prefab", "ui/Icon.png"});
  Bundle(dir / "shared.bundle", {"shared/Font.asset"});
  std::string error;
  // Each line is a bundle, a colon and its dependencies. The blank line is skipped, and
  // "shared.bundle:" with nothing after the colon is a bundle without dependencies.
  auto catalogue = nox::CatalogueFromBundles(dir.path(), "ui/main.bundle: shared.bundle\n\nshared.bundle:\n", &error);
  ASSERT_TRUE(catalogue) << error;
  auto map = nox::DecodeMapFile(nox::EncodeMapFile(*catalogue->map), "map");
  auto depend = nox::DecodeDependFile(nox::EncodeDependFile(*catalogue->depend), "depend");
  ASSERT_NE(map, nullptr);
  ASSERT_NE(depend, nullptr);
  // The stored path is "ui/Icon.png"; asking with other letter case shows the lookup still folds
  // case after decoding.
  auto icon = map->GetEntity("UI/icon.png");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->AssetName(), "Icon");
  EXPECT_EQ(icon->AssetBundleName(), "ui/main.bundle");
  EXPECT_EQ(map->GetEntity("shared/font.asset")->AssetBundleName(), "shared.bundle");
  EXPECT_EQ(depend->GetDepends("ui/main.bundle"), std::vector<std::string>{"shared.bundle"});
  EXPECT_TRUE(depend->BunldeDepends().Contains("shared.bundle"));
  // Each kind has its own key: a map file does not read as a dependence table.
  testing_support::ConsoleCapture capture;
  EXPECT_EQ(nox::DecodeDependFile(nox::EncodeMapFile(*catalogue->map), "swapped"), nullptr);
}

TEST(CatalogueFiles, BadInputsSayWhy) {
  testing_support::TempDir dir;
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // folder is read.
  std::ofstream(dir / "broken.bundle") << "not a zip";
  testing_support::ConsoleCapture capture;
  std::string error;
  EXPECT_FALSE(nox::CatalogueFromBundles(dir.path(), "", &error));
  EXPECT_EQ(error, "'broken.bundle' is not a bundle");
  // With the broken file gone the folder holds no bundles, so the next failure comes from the
  // dependency text.
  fs::remove(dir / "broken.bundle");
  EXPECT_FALSE(nox::CatalogueFromBundles(dir.path(), "no colon here", &error));
  EXPECT_EQ(error, "dependency line 1 is not \"bundle: dep ...\"");
  // Both lines have the right form, but bundle a is given twice, and the call fails instead of
  // merging or replacing.
  EXPECT_FALSE(nox::CatalogueFromBundles(dir.path(), "a: b\na: c", &error));
  EXPECT_FALSE(nox::CatalogueFromBundles(dir / "none", "", &error));
}

TEST(CatalogueFiles, PackToolMakesAndInspectsBundlesAndCatalogues) {
  testing_support::TempDir dir;
  const std::string tool = ShellQuote(std::string(NOX_BINARY_DIR) + "/tools/nox-pack");
  fs::create_directories(dir / "src" / "nox" / "res");
  std::ofstream(dir / "src" / "nox" / "res" / "a.txt") << "a";
  std::ofstream(dir / "deps.txt") << "nox/res.bundle: base.bundle\n";
  // The catalogue names a bundle by its path below the bundles folder, here "nox/res.bundle",
  // which is the spelling deps.txt uses. The folder bundles/nox does not exist yet, so the tool
  // has to create it.
  const std::string bundle = (dir / "bundles" / "nox" / "res.bundle").string();
  ASSERT_EQ(RunCommand(tool + " bundle " + ShellQuote((dir / "src").string()) + " " + ShellQuote(bundle)).status, 0);
  EXPECT_EQ(RunCommand(tool + " inspect " + ShellQuote(bundle)).output, "nox/res/a.txt\n");
  ASSERT_EQ(RunCommand(tool + " catalogue --depends " + ShellQuote((dir / "deps.txt").string()) + " " +
                       ShellQuote((dir / "bundles").string()) + " " + ShellQuote((dir / "cat").string()))
                .status,
            0);
  // The columns are path, asset name (the file name without its extension) and bundle name.
  EXPECT_EQ(RunCommand(tool + " inspect " + ShellQuote((dir / "cat" / "assetbundle_map.bytes").string())).output,
            "nox/res/a.txt\ta\tnox/res.bundle\n");
  EXPECT_EQ(RunCommand(tool + " inspect " + ShellQuote((dir / "cat" / "assetbundle_depend.bytes").string())).output,
            "nox/res.bundle: base.bundle\n");
  EXPECT_NE(RunCommand(tool + " inspect " + ShellQuote((dir / "deps.txt").string()) + " 2>/dev/null").status, 0);
}

}  // namespace
