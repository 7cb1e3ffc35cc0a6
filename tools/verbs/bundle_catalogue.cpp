// bundle / catalogue / inspect: bundles of asset files, the two catalogue
// files made from a folder of bundles, and a listing of either.
#include <cstdio>
#include <filesystem>

#include "arg_parser.h"
#include "bundle_entries.h"
#include "file_io.h"
#include "platform/bundle/asset_bundle.h"
#include "platform/bundle/asset_bundle_builder.h"
#include "platform/text/format.h"
#include "resources/catalogue/catalogue_files.h"
#include "verb_table.h"

namespace nox_pack {
namespace {

namespace fs = std::filesystem;

// No flags or options are declared, so any argument starting with "--" is a usage error. Wrong
// arguments answer kUsage; failures of the work itself answer kFailed.
int Bundle(std::string_view verb, const VerbArgs& args) {
  const ArgParser p(args, {}, {});
  if (!p.error().empty()) return Fail(verb, p.error(), kUsage);
  if (p.positional().size() != 2) return Fail(verb, "expects a folder of asset files and OUT", kUsage);
  // Checked before the folder is read, so an output that can't be replaced fails without loading
  // every asset.
  if (const std::string problem = OutputFileProblem(p.positional()[1]); !problem.empty()) return Fail(verb, problem);
  std::vector<engine::BundleEntry> entries;
  std::string error;
  if (!BundleEntriesFromFolder(p.positional()[0], entries, error)) return Fail(verb, error);
  if (!engine::BuildAssetBundle(p.positional()[1], entries, &error)) return Fail(verb, error);
  return kOk;
}

int Catalogue(std::string_view verb, const VerbArgs& args) {
  const ArgParser p(args, {}, {"--depends"});
  if (!p.error().empty()) return Fail(verb, p.error(), kUsage);
  if (p.positional().size() != 2) return Fail(verb, "expects a folder of bundles and OUT_DIR", kUsage);
  // `depends` stays empty without --depends, and CatalogueFromBundles is called with that empty
  // text.
  std::string depends, error;
  if (const auto file = p.Option("--depends")) {
    engine::Bytes bytes;
    if (!ReadWholeFile(*file, bytes, error)) return Fail(verb, error);
    depends.assign(bytes.begin(), bytes.end());
  }
  const auto catalogue = nox::CatalogueFromBundles(p.positional()[0], depends, &error);
  if (!catalogue) return Fail(verb, error);
  const fs::path out = p.positional()[1];
  // Both outputs go into this folder, so it is checked once here; WriteFileReplacing creates it if
  // it is missing.
  if (const std::string problem = OutputFolderProblem(out); !problem.empty()) return Fail(verb, problem);
  // The files are replaced one after the other. If the map fails, the dependence file is not
  // attempted; if the dependence file fails, the new map is already in place.
  if (!WriteFileReplacing(out / nox::kAssetMapFileName, nox::EncodeMapFile(*catalogue->map), error) ||
      !WriteFileReplacing(out / nox::kBundleDependFileName, nox::EncodeDependFile(*catalogue->depend), error))
    return Fail(verb, error);
  return kOk;
}

// The file's name alone decides how it is read: the two catalogue names choose their decoders and
// any other name is opened as a bundle. A renamed catalogue file is therefore tried as a bundle.
int Inspect(std::string_view verb, const VerbArgs& args) {
  const ArgParser p(args, {}, {});
  if (!p.error().empty()) return Fail(verb, p.error(), kUsage);
  if (p.positional().size() != 1) return Fail(verb, "expects one bundle or catalogue file", kUsage);
  const std::string path = p.positional()[0];
  const std::string file_name = fs::path(path).filename().string();
  engine::Bytes bytes;
  std::string error;
  // Read before the kind is known, so a missing file or a folder is reported with its own reason.
  // A bundle is then loaded again from its path.
  if (!ReadWholeFile(path, bytes, error)) return Fail(verb, error);
  if (file_name == nox::kAssetMapFileName) {
    const auto map = nox::DecodeMapFile(bytes, path);
    if (!map) return Fail(verb, engine::Format("'{0}' is not a readable asset map", path));
    // One line per asset, with tabs between path, asset name and bundle name.
    for (const auto& [key, e] : map->AssetNameDict())
      std::printf("%s\t%s\t%s\n", e->Path().c_str(), e->AssetName().c_str(), e->AssetBundleName().c_str());
    return kOk;
  }
  if (file_name == nox::kBundleDependFileName) {
    const auto depend = nox::DecodeDependFile(bytes, path);
    if (!depend) return Fail(verb, engine::Format("'{0}' is not a readable dependence table", path));
    // One line per bundle, as in "a: b c"; a bundle without dependences prints just "a:".
    for (const auto& [name, deps] : depend->BunldeDepends()) {
      std::printf("%s:", name.c_str());
      for (const auto& d : deps) std::printf(" %s", d.c_str());
      std::printf("\n");
    }
    return kOk;
  }
  const auto bundle = engine::AssetBundle::LoadFromFile(path);
  if (!bundle) return Fail(verb, engine::Format("'{0}' is neither a catalogue file nor a bundle", path));
  for (const auto& name : bundle->GetAllAssetNames()) std::printf("%s\n", name.c_str());
  return kOk;
}

// These constants are defined for their constructors, which add the verbs to the table during
// static initialisation. The table's string_views point at literals, so they stay valid for the
// whole run.
const VerbRegistration kBundle{{"bundle", "DIR OUT", "make a bundle of every file below DIR", &Bundle}};
const VerbRegistration kCatalogue{{"catalogue", "[--depends FILE] BUNDLES_DIR OUT_DIR",
                                   "make the asset map and dependence files for the bundles below BUNDLES_DIR",
                                   &Catalogue}};
const VerbRegistration kInspect{{"inspect", "FILE", "list what a bundle or catalogue file holds", &Inspect}};

}  // namespace
}  // namespace nox_pack
