/*
 * Opening a bundle scans the zip directory once into parallel vectors, so one index finds an
 * entry's path, its place in the archive and its lower-cased lookup keys. Lookups walk those
 * vectors in order and pass the index to LoadEntry, which unpacks the bytes, builds the asset and
 * caches it. While an asset is being built, its references come back through LoadByPath into
 * LoadEntry, so loading is recursive. Unload closes the archive, then drops the cache or moves it
 * to a process-wide list that UnloadUnusedAssets sweeps.
 */
#include "platform/bundle/asset_bundle.h"

#include <zip.h>

#include <algorithm>

#include "platform/assets/asset_file.h"
#include "platform/console/console.h"

namespace engine {
namespace {

// Folds A-Z only, so the result does not depend on the locale and the bytes of non-ASCII UTF-8
// names pass unchanged.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return out;
}

std::vector<std::shared_ptr<Asset>>& LeftBehind() {
  static std::vector<std::shared_ptr<Asset>> assets;
  return assets;
}

}  // namespace

struct AssetBundle::ZipHandle {
  zip_t* zip;
};

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    Console::Error("AssetBundle: failed to open bundle '" + path + "': " + zip_error_strerror(&error));
    zip_error_fini(&error);
    return nullptr;
  }
  // The constructor is private, so std::make_shared cannot reach it. The bundle owns the handle
  // from here on, and Unload frees it.
  return std::shared_ptr<AssetBundle>(new AssetBundle(path, new ZipHandle{zip}));
}

AssetBundle::AssetBundle(std::string path, ZipHandle* archive) : path_(std::move(path)), archive_(archive) {
  const zip_int64_t n = zip_get_num_entries(archive_->zip, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(archive_->zip, static_cast<zip_uint64_t>(i), 0);
    // Skipping folders makes the two numberings differ: an archive of "ui/" and "ui/Main.prefab"
    // gives entries_[0] with zip_index_[0] == 1. The four push_backs below must stay together to
    // keep the vectors parallel.
    if (!name || !*name || name[std::char_traits<char>::length(name) - 1] == '/') continue;
    entries_.emplace_back(name);
    zip_index_.push_back(static_cast<uint64_t>(i));
    lower_names_.push_back(Lower(AssetNameOf(name)));
    lower_paths_.push_back(Lower(name));
  }
  const std::size_t slash = path_.find_last_of('/');
  set_name(slash == std::string::npos ? path_ : path_.substr(slash + 1));
}

// Does nothing more if Unload already ran, because that left archive_ null.
AssetBundle::~AssetBundle() { Unload(true); }

bool AssetBundle::Contains(std::string_view name) const {
  const std::string key = Lower(name);
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (lower_names_[i] == key || lower_paths_[i] == key) return true;
  return false;
}

std::shared_ptr<Asset> AssetBundle::LoadEntry(std::size_t index) {
  if (auto found = loaded_.find(index); found != loaded_.end()) return found->second;
  // An entry still being built answers null. If A refers to B and B back to A, the inner request
  // for A ends here instead of recursing forever.
  if (!archive_ || loading_.contains(index)) return nullptr;
  const std::string& path = entries_[index];
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_->zip, zip_index_[index], 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    Console::Error("AssetBundle: cannot read entry '" + path + "' of '" + path_ + "': " +
                   zip_strerror(archive_->zip));
    return nullptr;
  }
  // Read to the end (so the checksum is checked) in blocks, so a size the
  // header merely claims allocates nothing; data longer or shorter than it is damage.
  std::vector<uint8_t> bytes;
  bool whole = false;
  if (zip_file_t* file = zip_fopen_index(archive_->zip, zip_index_[index], 0)) {
    constexpr std::size_t kBlock = 64 * 1024;
    for (;;) {
      const std::size_t at = bytes.size();
      bytes.resize(at + kBlock);
      const zip_int64_t n = zip_fread(file, bytes.data() + at, kBlock);
      // Trims the block to what was really read; an error (-1) adds nothing.
      bytes.resize(at + static_cast<std::size_t>(n > 0 ? n : 0));
      // For a 100-byte entry the first read brings 100 bytes and the loop goes on; the second
      // returns 0 and marks the entry whole. An error or excess data leaves it false.
      if (n <= 0 || bytes.size() > st.size) {
        whole = n == 0 && bytes.size() == st.size;
        break;
      }
    }
    zip_fclose(file);
  }
  if (!whole) {
    Console::Error("AssetBundle: cannot read entry '" + path + "' of '" + path_ + "': damaged archive");
    return nullptr;
  }
  loading_.insert(index);
  std::shared_ptr<Asset> asset =
      LoadAssetFromBytes(path, bytes, [this](std::string_view ref) { return LoadByPath(ref); });
  loading_.erase(index);
  // A failed build is not cached, so a later request tries again. Referenced entries finish inside
  // the call above and so precede this one in load_order_.
  if (asset) {
    loaded_.emplace(index, asset);
    load_order_.push_back(index);
  }
  return asset;
}

// Resolves references between entries: it matches full paths only, not bare asset names, and warns
// on a miss.
std::shared_ptr<Asset> AssetBundle::LoadByPath(std::string_view path_with_ending) {
  const std::string key = Lower(path_with_ending);
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (lower_paths_[i] == key) return LoadEntry(i);
  Console::Warning("AssetBundle: '" + path_ + "' has no entry '" + std::string(path_with_ending) + "'");
  return nullptr;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view name, const AssetType& type) {
  if (!archive_) return nullptr;
  const std::string key = Lower(name);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (lower_names_[i] != key && lower_paths_[i] != key) continue;
    std::shared_ptr<Asset> asset = LoadEntry(i);
    // A wrong type does not end the search: with "Main.png" before "Main.prefab", asking for the
    // prefab's type loads and caches both, then returns the second.
    if (asset && asset->Is(type)) return asset;
  }
  return nullptr;
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAllAssets(const AssetType& type) {
  std::vector<std::shared_ptr<Asset>> all;
  if (!archive_) return all;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // The type is known only after loading, so entries of other types are loaded and cached too.
    std::shared_ptr<Asset> asset = LoadEntry(i);
    if (asset && asset->Is(type)) all.push_back(std::move(asset));
  }
  return all;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!archive_) return;
  // The archive was opened read-only, so it is discarded without writing anything back.
  zip_discard(archive_->zip);
  delete archive_;
  archive_ = nullptr;
  if (!unloadAllLoadedObjects)
    for (std::size_t index : load_order_) LeftBehind().push_back(std::move(loaded_[index]));
  loaded_.clear();
  load_order_.clear();
}

std::size_t AssetBundle::LeftBehindCount() { return LeftBehind().size(); }

void AssetBundle::UnloadUnusedAssets() {
  auto& kept = LeftBehind();
  // A count of one means that only this list holds the asset.
  std::erase_if(kept, [](const std::shared_ptr<Asset>& a) { return a.use_count() == 1; });
}

}  // namespace engine
