// The two catalogue files as they travel: plain tables enciphered in the
// envelope with their kind's purpose word. The app reads them; nox-pack makes
// them from a folder of bundles.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/bytes.h"
#include "resources/catalogue/asset_bundle_dependence.h"
#include "resources/catalogue/asset_bundle_map.h"

namespace nox {

inline constexpr const char* kAssetMapFileName = "assetbundle_map.bytes";
inline constexpr const char* kBundleDependFileName = "assetbundle_depend.bytes";

engine::Bytes EncodeMapFile(const AssetManager::AssetBundleMap& map);
engine::Bytes EncodeDependFile(const AssetManager::AssetBundleDependence& depend);
// Null (logged, naming `what`) when the file does not decipher or its table is damaged.
AssetManager::AssetBundleMapPtr DecodeMapFile(engine::ByteView file, const std::string& what);
AssetManager::AssetBundleDependencePtr DecodeDependFile(engine::ByteView file, const std::string& what);

struct Catalogue {
  AssetManager::AssetBundleMapPtr map;
  AssetManager::AssetBundleDependencePtr depend;
};

// Every ".bundle" below `folder`, named by its '/'-separated path from there:
// each entry becomes a record (path = entry name, asset name = its file name
// without ending). `depends` lines read "bundle: dep dep ..."; bundles without
// a line need nothing. None, with the reason in `error`, on a bad input.
std::optional<Catalogue> CatalogueFromBundles(const std::filesystem::path& folder, const std::string& depends,
                                              std::string* error);
// The same for the named bundles only ('/'-separated paths below `folder`).
std::optional<Catalogue> CatalogueFromBundles(const std::filesystem::path& folder,
                                              const std::vector<std::string>& names, const std::string& depends,
                                              std::string* error);

}  // namespace nox
