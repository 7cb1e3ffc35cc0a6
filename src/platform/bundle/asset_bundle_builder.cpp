#include "platform/bundle/asset_bundle_builder.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/app/safe_relative_path.h"
#include "platform/console/console.h"

namespace engine {
namespace {

bool Fail(const std::string& message, std::string* error) {
  Console::Error(message);
  if (error) *error = message;
  return false;
}

}  // namespace

bool BuildAssetBundle(const std::string& out_path, const std::vector<BundleEntry>& entries, std::string* error) {
  for (const BundleEntry& e : entries) {
    const auto safe = SafeRelativePath(e.path);
    if (!safe || safe->empty() || *safe != e.path)
      return Fail("BuildAssetBundle: refused entry name '" + e.path + "' for '" + out_path + "'", error);
  }
  const std::string temp = out_path + ".partial";
  std::error_code ec;
  const auto parent = std::filesystem::path(out_path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::filesystem::remove(temp, ec);
  int code = 0;
  zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) return Fail("BuildAssetBundle: cannot create '" + temp + "' (libzip error " + std::to_string(code) + ")", error);
  for (const BundleEntry& e : entries) {
    // The source borrows the bytes; they outlive zip_close below.
    zip_source_t* src = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
    const zip_int64_t index = src ? zip_file_add(zip, e.path.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    // Every entry gets the same time stamp, so the same entries always make
    // the same bundle: an unchanged bundle keeps its MD5 and is never
    // downloaded again only because it was rebuilt.
    if (index >= 0 && zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), kBundleEntryTime, 0) < 0) {
      const std::string why = zip_strerror(zip);
      zip_discard(zip);
      std::filesystem::remove(temp, ec);
      return Fail("BuildAssetBundle: cannot stamp '" + e.path + "' in '" + out_path + "': " + why, error);
    }
    if (index < 0) {
      if (src) zip_source_free(src);
      const std::string why = zip_strerror(zip);
      zip_discard(zip);
      std::filesystem::remove(temp, ec);
      return Fail("BuildAssetBundle: cannot add '" + e.path + "' to '" + out_path + "': " + why, error);
    }
  }
  if (entries.empty()) {
    // libzip writes no file for an archive without entries; an empty bundle is still a bundle.
    zip_discard(zip);
    const uint8_t end_record[22] = {0x50, 0x4B, 0x05, 0x06};
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f || std::fwrite(end_record, 1, sizeof end_record, f) != sizeof end_record) {
      if (f) std::fclose(f);
      return Fail("BuildAssetBundle: cannot write '" + temp + "'", error);
    }
    std::fclose(f);
  } else if (zip_close(zip) != 0) {
    const std::string why = zip_strerror(zip);
    zip_discard(zip);
    std::filesystem::remove(temp, ec);
    return Fail("BuildAssetBundle: cannot write '" + out_path + "': " + why, error);
  }
  std::filesystem::rename(temp, out_path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return Fail("BuildAssetBundle: cannot move the bundle into place at '" + out_path + "': " + ec.message(), error);
  }
  return true;
}

}  // namespace engine
