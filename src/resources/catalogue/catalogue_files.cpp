/*
 * Turns the catalogue tables into enciphered files and back, and builds a catalogue from bundles
 * on disk. Encoding writes a table to plain bytes and enciphers them; decoding undoes these steps
 * in reverse order and then lets the table check its own data. The folder form of
 * CatalogueFromBundles only gathers and sorts names, then hands them to the form that opens the
 * bundles and parses the dependency text. Building stops at the first bad input and gives no
 * partial catalogue.
 */
#include "resources/catalogue/catalogue_files.h"

#include <algorithm>
#include <sstream>

#include "core/crypto/encrypt_config.h"
#include "nox/build_settings.h"
#include "platform/assets/asset_file.h"
#include "platform/bundle/asset_bundle.h"
#include "platform/codec/xxtea.h"
#include "platform/console/console.h"
#include "platform/text/format.h"

namespace nox {
namespace {

template <class Table>
std::shared_ptr<Table> Decode(engine::ByteView file, const char* word, const std::string& what) {
  // The header has to come off first, as the cipher text starts after it. The key is derived from
  // the purpose word, so each kind of file must be decoded with the word it was encoded with.
  const auto plain = engine::Xxtea::Decrypt(EncryptConfig::RemoveMagicHeader(file), EncryptConfig::GetKey(word));
  if (!plain) {
    engine::Console::Error(engine::Format("cannot decipher {0}: wrong key or damaged file", what));
    return nullptr;
  }
  // The reader only views the bytes in plain, which must stay alive until Table::Read returns; the
  // strings it reads are copies.
  BinaryReader reader(*plain);
  return Table::Read(reader);
}

template <class Table>
engine::Bytes Encode(const Table& table, const char* word) {
  BinaryWriter writer;
  table.Write(writer);
  return EncryptConfig::Encrypt(writer.bytes(), word);
}

// Lets a failing path set the reason and return in one statement; a caller that wants no reason
// passes null.
std::optional<Catalogue> Failed(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return std::nullopt;
}

}  // namespace

engine::Bytes EncodeMapFile(const AssetManager::AssetBundleMap& map) { return Encode(map, settings::kWordAssetMap); }
engine::Bytes EncodeDependFile(const AssetManager::AssetBundleDependence& depend) {
  return Encode(depend, settings::kWordBundleDepend);
}

AssetManager::AssetBundleMapPtr DecodeMapFile(engine::ByteView file, const std::string& what) {
  return Decode<AssetManager::AssetBundleMap>(file, settings::kWordAssetMap, what);
}
AssetManager::AssetBundleDependencePtr DecodeDependFile(engine::ByteView file, const std::string& what) {
  return Decode<AssetManager::AssetBundleDependence>(file, settings::kWordBundleDepend, what);
}

std::optional<Catalogue> CatalogueFromBundles(const std::filesystem::path& folder, const std::string& depends,
                                              std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    return Failed(error, engine::Format("'{0}' is not a folder", folder.string()));
  std::vector<std::string> names;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".bundle")
      names.push_back(it->path().lexically_relative(folder).generic_string());
  // The loop also ends when listing fails, so this check keeps a half-read folder from passing as
  // complete.
  if (ec) return Failed(error, engine::Format("cannot list '{0}': {1}", folder.string(), ec.message()));
  // Directory order is unspecified. Sorting makes the output repeatable, and also settles which
  // bundle wins when two hold the same asset path, since AddAssetEntity keeps the first.
  std::sort(names.begin(), names.end());
  return CatalogueFromBundles(folder, names, depends, error);
}

std::optional<Catalogue> CatalogueFromBundles(const std::filesystem::path& folder,
                                              const std::vector<std::string>& names, const std::string& depends,
                                              std::string* error) {
  Catalogue out{std::make_shared<AssetManager::AssetBundleMap>(),
                std::make_shared<AssetManager::AssetBundleDependence>()};
  for (const std::string& name : names) {
    auto bundle = engine::AssetBundle::LoadFromFile((folder / name).string());
    if (!bundle) return Failed(error, engine::Format("'{0}' is not a bundle", name));
    for (const std::string& entry : bundle->GetAllAssetNames()) {
      auto record = std::make_shared<AssetManager::AssetEntity>();
      record->Path(entry);
      record->AssetName(engine::AssetNameOf(entry));
      // The name is stored as given, relative to the folder, so the record does not depend on
      // where the folder lies.
      record->AssetBundleName(name);
      out.map->AddAssetEntity(std::move(record));
    }
  }
  std::istringstream lines(depends);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Blank lines are skipped but still counted, so the number in an error matches the text.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::size_t colon = line.find(':');
    // Without a colon, substr takes the whole line, which is harmless; the check below must still
    // come before colon + 1 is used.
    std::istringstream head(line.substr(0, colon));
    std::string bundle;
    head >> bundle;
    if (colon == std::string::npos || bundle.empty())
      return Failed(error, engine::Format("dependency line {0} is not \"bundle: dep ...\"", number));
    std::istringstream rest(line.substr(colon + 1));
    AssetManager::AssetBundleDependence::Names deps;
    // Splits on any run of white space, which also drops a trailing carriage return. "a: b  c"
    // gives b and c, and "a:" gives an entry with an empty list.
    for (std::string dep; rest >> dep;) deps.push_back(dep);
    // AddDepends would only log a repeated bundle and keep the first list; testing here makes it
    // fail the whole build.
    if (out.depend->BunldeDepends().Contains(bundle))
      return Failed(error, engine::Format("bundle '{0}' has two dependency lines", bundle));
    out.depend->AddDepends(bundle, std::move(deps));
  }
  return out;
}

}  // namespace nox
