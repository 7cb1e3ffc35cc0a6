// manifest: turns a folder of published files into an update server version
// folder: "Version.txt" and "ResourceList.txt" listing every file below it
// with its length and MD5, in the layout the update driver reads.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "arg_parser.h"
#include "platform/codec/digest.h"
#include "update/manifest/manifest_text.h"
#include "update/manifest/version_base.h"
#include "verb_table.h"

namespace nox_pack {
namespace {

namespace fs = std::filesystem;

int Manifest(std::string_view verb, const VerbArgs& args) {
  const ArgParser p(args, {}, {"--package"});
  if (!p.error().empty()) return Fail(verb, p.error(), kUsage);
  if (p.positional().size() != 2) return Fail(verb, "expects FOLDER and VERSION (major.branch)", kUsage);
  const std::string folder = p.positional()[0];
  const auto parts = nox::manifest::SplitFields(p.positional()[1], '.');
  const auto major = parts.size() == 2 ? nox::manifest::ParseInt32(parts[0]) : std::nullopt;
  const auto branch = parts.size() == 2 ? nox::manifest::ParseInt32(parts[1]) : std::nullopt;
  if (!major || !branch) return Fail(verb, "VERSION must be two numbers, like 3.1", kUsage);
  const auto package = nox::manifest::ParseInt32(p.Option("--package").value_or("1"));
  if (!package) return Fail(verb, "--package takes a number", kUsage);
  if (!fs::is_directory(folder)) return Fail(verb, "'" + folder + "' is not a folder");

  VersionBase manifest;
  manifest.Version = *major;
  manifest.BranchVersion = *branch;
  std::vector<std::string> files = nox::manifest::FilesUnder(folder);
  std::sort(files.begin(), files.end());
  const std::string prefix = nox::manifest::ForwardSlashes(folder) + "/";
  for (const std::string& file : files) {
    const std::string name = file.substr(prefix.size());
    if (name == "Version.txt" || name == "ResourceList.txt") continue;
    std::string error;
    const auto digest = engine::Digest::OfFile(engine::DigestKind::Md5, file, &error);
    if (!digest) return Fail(verb, "cannot read '" + file + "': " + error);
    auto info = std::make_shared<VersionUpdateInfo>();
    info->m_BranchPackage = *package;
    info->m_BranchVersion = *branch;
    info->m_Length = static_cast<int64_t>(fs::file_size(file));
    info->m_md5 = engine::HexLower(*digest);
    info->m_ResourceName = name;
    info->m_hashCode = info->m_md5;
    manifest.TotalSize += info->m_Length;
    manifest.Put(name, std::move(info));
  }
  for (const char* out : {"Version.txt", "ResourceList.txt"}) {
    if (!manifest.MakeVersion(prefix + out)) return Fail(verb, std::string("cannot write ") + prefix + out);
  }
  std::printf("%d files, %lld bytes\n", manifest.GetResCount(), static_cast<long long>(manifest.TotalSize));
  return kOk;
}

const VerbRegistration kManifest{{"manifest", "FOLDER MAJOR.BRANCH [--package N]",
                                  "write Version.txt and ResourceList.txt (with MD5s) for a folder of files",
                                  &Manifest}};

}  // namespace
}  // namespace nox_pack
