/*
 * Parses major.branch versions and builds a folder's manifest in one pass. The files are listed
 * and sorted, then each is hashed and measured into an entry keyed by its path relative to the
 * folder. Both manifest files are written only after that loop, so an unreadable file ends the run
 * before either is touched.
 */
#include "version_manifest.h"

#include <algorithm>
#include <filesystem>

#include "platform/codec/digest.h"
#include "update/manifest/manifest_text.h"
#include "update/manifest/version_base.h"

namespace nox_pack {

namespace fs = std::filesystem;

std::optional<VersionText> ParseVersionText(const std::string& text) {
  const auto parts = nox::manifest::SplitFields(text, '.');
  // Exactly two fields are needed, so "3.1.4" is refused; the sign is checked below.
  if (parts.size() != 2) return std::nullopt;
  const auto major = nox::manifest::ParseInt32(parts[0]);
  const auto branch = nox::manifest::ParseInt32(parts[1]);
  if (!major || !branch || *major < 0 || *branch < 0) return std::nullopt;
  return VersionText{*major, *branch};
}

std::optional<ManifestSummary> WriteVersionManifest(const std::string& folder, VersionText version,
                                                    int32_t package, std::string& error) {
  VersionBase manifest;
  manifest.Version = version.major;
  manifest.BranchVersion = version.branch;
  std::vector<std::string> files = nox::manifest::FilesUnder(folder);
  std::sort(files.begin(), files.end());
  const std::string prefix = nox::manifest::ForwardSlashes(folder) + "/";
  for (const std::string& file : files) {
    // The prefix is cut by length alone, so listed paths must begin with it: "out/a/b.lua" under
    // "out/" becomes "a/b.lua".
    const std::string name = file.substr(prefix.size());
    // Manifests from an earlier run are about to be overwritten, so their digests would be stale.
    // Only the top level matches; "sub/Version.txt" is listed.
    if (name == "Version.txt" || name == "ResourceList.txt") continue;
    const auto digest = engine::Digest::OfFile(engine::DigestKind::Md5, file, &error);
    if (!digest) {
      error = "cannot read '" + file + "': " + error;
      return std::nullopt;
    }
    auto info = std::make_shared<VersionUpdateInfo>();
    info->m_BranchPackage = package;
    info->m_BranchVersion = version.branch;
    info->m_Length = static_cast<int64_t>(fs::file_size(file));
    info->m_md5 = engine::HexLower(*digest);
    info->m_ResourceName = name;
    info->m_hashCode = info->m_md5;
    // The length is added before info is moved away.
    manifest.TotalSize += info->m_Length;
    manifest.Put(name, std::move(info));
  }
  for (const char* out : {"Version.txt", "ResourceList.txt"}) {
    if (!manifest.MakeVersion(prefix + out)) {
      error = std::string("cannot write ") + prefix + out;
      return std::nullopt;
    }
  }
  return ManifestSummary{manifest.GetResCount(), manifest.TotalSize};
}

}  // namespace nox_pack
