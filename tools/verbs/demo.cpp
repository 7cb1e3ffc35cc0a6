// demo: the demo app package from examples/demo/ (or --source DIR), laid out
// as nox-client reads it. What goes where is in the source's "demo.json":
//   app.json, builtin/**      copied; plus the start-up script enciphered
//                              without header under its built-in asset name,
//                              and the build's character-pair table of the
//                              text conversion as builtin/languageCT.txt
//   shipped/*                 copied into the shipped source folder
//   lua/<group>/**.lua        one script cache archive per group folder
//   modules/**.lua            one module file per source (modules/a/b.lua is
//                              module a.b)
//   bundles/<name>/**         the bundle <name>.bundle of every bundle a game
//                              lists; each game gets its own catalogue of the
//                              bundles it lists, with their "depends"
// The shipped copy gets the manifest of the layout's "update.shipped" version.
// With --server DIR the verb also writes an update server folder for DIR: the
// package made again from the source with "update.changes" laid over it, its
// shipped copy published as version "update.server" (DIR/V.B/ with its
// manifest "Version.txt").
// Each output is built beside its place and moved into place whole.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arg_parser.h"
#include "bundle_entries.h"
#include "core/crypto/encrypt_config.h"
#include "core/crypto/script_cache_archive.h"
#include "file_io.h"
#include "nox/build_settings.h"
#include "platform/bundle/asset_bundle_builder.h"
#include "platform/text/format.h"
#include "platform/text/json_text.h"
#include "resources/catalogue/catalogue_files.h"
#include "scripting/cache/lua_module_file.h"
#include "verb_table.h"
#include "version_manifest.h"

namespace nox_pack {
namespace {

namespace fs = std::filesystem;

// Marks a folder this verb made, so that only such a folder is ever replaced.
constexpr const char* kMarker = ".nox-pack-demo";
constexpr const char* kShippedSrc = "shipped/src";
constexpr const char* kLanguageTableFile = "languageCT.txt";

struct DemoLayout {
  std::string startupSource;
  std::string startupAsset;
  std::map<std::string, std::vector<std::string>> depends;
  std::map<std::string, std::vector<std::string>> games;
  VersionText shippedVersion;
  VersionText serverVersion;
  std::string changes;
};

bool ReadVersion(const nlohmann::json& update, const char* key, VersionText& out, std::string& error) {
  const auto version = ParseVersionText(update.at(key).get<std::string>());
  if (!version) error = engine::Format("the layout's update.{0} is not a version like 1.0", key);
  if (version) out = *version;
  return version.has_value();
}

bool ReadLayout(const fs::path& file, DemoLayout& layout, std::string& error) {
  engine::Bytes bytes;
  if (!ReadWholeFile(file, bytes, error)) return false;
  try {
    const auto doc = engine::ParseJsonText(engine::AsText(bytes));
    layout.startupSource = doc.at("startupScript").at("source").get<std::string>();
    layout.startupAsset = doc.at("startupScript").at("asset").get<std::string>();
    layout.depends = doc.value("depends", std::map<std::string, std::vector<std::string>>{});
    layout.games = doc.at("games").get<std::map<std::string, std::vector<std::string>>>();
    const auto& update = doc.at("update");
    layout.changes = update.at("changes").get<std::string>();
    if (!ReadVersion(update, "shipped", layout.shippedVersion, error) ||
        !ReadVersion(update, "server", layout.serverVersion, error))
      return false;
  } catch (const nlohmann::json::exception& e) {
    error = engine::Format("'{0}' is not a demo layout: {1}", file.string(), e.what());
    return false;
  }
  return true;
}

// Names from the layout become paths below the output: each must stay there.
bool Contained(const std::string& name, std::string& error) {
  const fs::path p(name);
  bool ok = !name.empty() && p.is_relative();
  for (const auto& part : p) ok = ok && part != ".." && part != ".";
  if (!ok) error = engine::Format("'{0}' is not a plain relative name", name);
  return ok;
}

class PackageBuilder {
 public:
  PackageBuilder(fs::path source, fs::path out) : source_(std::move(source)), out_(std::move(out)) {}

  bool Build(const DemoLayout& layout, std::string& error) {
    return CheckNames(layout, error) && CopyBuiltin(error) && WriteStartupScript(layout, error) &&
           CopyLanguageTable(error) && CopyShipped(error) && WriteScripts(error) && WriteBundles(layout, error) &&
           WriteCatalogues(layout, error) && WriteFileReplacing(out_ / kMarker, {}, error);
  }

 private:
  fs::path src() const { return out_ / kShippedSrc; }

  static bool CheckNames(const DemoLayout& layout, std::string& error) {
    std::vector<std::string> names{layout.startupSource, layout.startupAsset, layout.changes};
    for (const auto& [game, bundles] : layout.games) {
      names.push_back(game);
      names.insert(names.end(), bundles.begin(), bundles.end());
    }
    for (const auto& name : names)
      if (!Contained(name, error)) return false;
    return true;
  }

  bool Copy(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (!ec) fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) error = engine::Format("cannot copy '{0}' to '{1}': {2}", from.string(), to.string(), ec.message());
    return !ec;
  }

  bool CopyBuiltin(std::string& error) {
    std::error_code ec;
    fs::create_directories(out_, ec);
    if (ec) {
      error = engine::Format("cannot make '{0}': {1}", out_.string(), ec.message());
      return false;
    }
    fs::copy_file(source_ / "app.json", out_ / "app.json", ec);
    if (ec) {
      error = engine::Format("cannot copy '{0}': {1}", (source_ / "app.json").string(), ec.message());
      return false;
    }
    return Copy(source_ / "builtin", out_ / "builtin", error);
  }

  bool WriteStartupScript(const DemoLayout& layout, std::string& error) {
    engine::Bytes plain;
    if (!ReadWholeFile(source_ / layout.startupSource, plain, error)) return false;
    return WriteFileReplacing(out_ / "builtin" / layout.startupAsset,
                              EncryptConfig::Encrypt(plain, nox::settings::kWordStartupScript, false), error);
  }

  // A build made without the table (no OpenCC dictionaries) ships none: the
  // app's texts then pass unconverted.
  bool CopyLanguageTable(std::string& error) {
    const fs::path table = NOX_LANGUAGE_TABLE;
    if (table.empty()) {
      std::fprintf(stderr, "nox-pack demo: this build has no character-pair table; the package ships none\n");
      return true;
    }
    engine::Bytes bytes;
    return ReadWholeFile(table, bytes, error) && WriteFileReplacing(out_ / "builtin" / kLanguageTableFile, bytes, error);
  }

  bool CopyShipped(std::string& error) { return Copy(source_ / "shipped", src(), error); }

  bool WriteScripts(std::string& error) {
    std::error_code ec;
    for (const auto& group : fs::directory_iterator(source_ / "lua", ec)) {
      if (!group.is_directory()) continue;
      const auto records = Records(group.path(), error);
      engine::Bytes file;
      if (!records || !ScriptCacheArchive::Pack(*records, file, &error) ||
          !WriteFileReplacing(src() / group.path().filename() / "config.bytes", file, error))
        return false;
    }
    if (ec) {
      error = engine::Format("cannot list '{0}': {1}", (source_ / "lua").string(), ec.message());
      return false;
    }
    if (!fs::exists(source_ / "modules", ec)) return true;
    const auto modules = Records(source_ / "modules", error);
    if (!modules) return false;
    for (const ScriptRecord& module : *modules) {
      const fs::path file = src() / (LuaModuleFile::RelativePath(module.name) + std::string(LuaModuleFile::kEnding));
      if (!WriteFileReplacing(file, LuaModuleFile::Make(module.chunk, module.name), error)) return false;
    }
    return true;
  }

  // The Lua sources below `folder`, named as modules relative to it.
  static std::optional<std::vector<ScriptRecord>> Records(const fs::path& folder, std::string& error) {
    auto records = ScriptCacheArchive::FromFolder(folder, &error);
    if (records && records->empty()) {
      error = engine::Format("'{0}' holds no Lua sources", folder.string());
      return std::nullopt;
    }
    return records;
  }

  bool WriteBundles(const DemoLayout& layout, std::string& error) {
    std::set<std::string> names;
    for (const auto& [game, bundles] : layout.games) names.insert(bundles.begin(), bundles.end());
    for (const auto& name : names) {
      std::vector<engine::BundleEntry> entries;
      if (!BundleEntriesFromFolder(source_ / "bundles" / name, entries, error) ||
          !engine::BuildAssetBundle((src() / (name + ".bundle")).string(), entries, &error))
        return false;
    }
    return true;
  }

  bool WriteCatalogues(const DemoLayout& layout, std::string& error) {
    for (const auto& [game, bundles] : layout.games) {
      std::vector<std::string> files;
      std::string depends;
      for (const auto& bundle : bundles) {
        files.push_back(bundle + ".bundle");
        const auto it = layout.depends.find(bundle);
        if (it == layout.depends.end()) continue;
        depends += bundle + ".bundle:";
        for (const auto& dep : it->second) depends += " " + dep + ".bundle";
        depends += "\n";
      }
      const auto catalogue = nox::CatalogueFromBundles(src(), files, depends, &error);
      if (!catalogue ||
          !WriteFileReplacing(src() / game / nox::kAssetMapFileName, nox::EncodeMapFile(*catalogue->map), error) ||
          !WriteFileReplacing(src() / game / nox::kBundleDependFileName, nox::EncodeDependFile(*catalogue->depend),
                              error))
        return false;
    }
    return true;
  }

  fs::path source_;
  fs::path out_;
};

// Moves the finished package to OUT; a package made earlier is replaced,
// anything else at OUT is left alone.
bool MoveIntoPlace(const fs::path& built, const fs::path& out, std::string& error) {
  std::error_code ec;
  const fs::path old = out.string() + ".old" + std::to_string(getpid());
  if (fs::is_symlink(out, ec)) {
    error = engine::Format("refusing to replace '{0}': it is a symbolic link", out.string());
    return false;
  }
  const bool exists = fs::exists(out, ec);
  if (exists) {
    const bool replaceable = fs::exists(out / kMarker, ec) || (fs::is_directory(out, ec) && fs::is_empty(out, ec));
    if (!replaceable) {
      error = engine::Format("'{0}' exists and is not a demo package; it is left as it is", out.string());
      return false;
    }
    fs::rename(out, old, ec);
    if (ec) {
      error = engine::Format("cannot move '{0}' aside: {1}", out.string(), ec.message());
      return false;
    }
  }
  fs::rename(built, out, ec);
  if (ec) {
    error = engine::Format("cannot move the package to '{0}': {1}", out.string(), ec.message());
    if (exists) fs::rename(old, out, ec);
    return false;
  }
  if (exists) fs::remove_all(old, ec);
  return true;
}

std::string PidSuffix(const char* what) { return what + std::to_string(getpid()); }

// The package of `source` at `built`, its shipped copy listed as `version`.
bool BuildPackage(const fs::path& source, const fs::path& built, const DemoLayout& layout, VersionText version,
                  std::string& error) {
  PackageBuilder builder(source, built);
  return builder.Build(layout, error) &&
         WriteVersionManifest((built / kShippedSrc).string(), version, 1, error).has_value();
}

// Copies the files below `from` over `to`, each with its modification time:
// bundles record their files' times, and a bundle both versions share must be
// the same file in both, or every device would fetch it again.
bool CopyKeepingTimes(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  fs::create_directories(to, ec);
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path target = to / fs::relative(it->path(), from, ec);
    if (!ec && it->is_directory(ec)) fs::create_directories(target, ec);
    else if (!ec) fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
    if (!ec && !it->is_directory()) fs::last_write_time(target, it->last_write_time(), ec);
    if (ec) break;
  }
  if (ec) error = engine::Format("cannot copy '{0}' to '{1}': {2}", from.string(), to.string(), ec.message());
  return !ec;
}

// The update server folder: the package of the source with the changes laid
// over it, its shipped copy published under the server version.
bool BuildServer(const fs::path& source, const fs::path& built, const DemoLayout& layout, std::string& error) {
  const fs::path changed = built.string() + PidSuffix(".source");
  const fs::path package = built.string() + PidSuffix(".package");
  const auto& v = layout.serverVersion;
  const fs::path published = built / (std::to_string(v.major) + "." + std::to_string(v.branch));
  std::error_code ec;
  bool ok = CopyKeepingTimes(source, changed, error) && CopyKeepingTimes(source / layout.changes, changed, error);
  if (ok) fs::create_directories(built, ec);
  if (ec) {
    error = engine::Format("cannot make '{0}': {1}", built.string(), ec.message());
    ok = false;
  }
  ok = ok && BuildPackage(changed, package, layout, v, error);
  if (ok) fs::rename(package / kShippedSrc, published, ec);
  if (ok && ec) {
    error = engine::Format("cannot move the server files to '{0}': {1}", published.string(), ec.message());
    ok = false;
  }
  ok = ok && WriteFileReplacing(built / kMarker, {}, error);
  fs::remove_all(changed, ec);
  fs::remove_all(package, ec);
  return ok;
}

fs::path OutputFolder(const std::string& arg) {
  fs::path out = fs::absolute(arg).lexically_normal();
  return out.has_filename() ? out : out.parent_path();
}

int Demo(std::string_view verb, const VerbArgs& args) {
  const ArgParser p(args, {}, {"--source", "--server"});
  if (!p.error().empty()) return Fail(verb, p.error(), kUsage);
  if (p.positional().size() != 1) return Fail(verb, "expects OUT, the folder of the app package", kUsage);
  const fs::path source = p.Option("--source").value_or(NOX_DEMO_SOURCE_DIR);
  const fs::path out = OutputFolder(p.positional()[0]);
  const auto server = p.Option("--server");

  DemoLayout layout;
  std::string error;
  if (!ReadLayout(source / "demo.json", layout, error)) return Fail(verb, error);
  const fs::path built = out.string() + PidSuffix(".partial");
  const fs::path builtServer = server ? fs::path(OutputFolder(*server).string() + PidSuffix(".partial")) : fs::path();
  std::error_code ec;
  fs::remove_all(built, ec);
  bool ok = BuildPackage(source, built, layout, layout.shippedVersion, error);
  if (ok && server) {
    fs::remove_all(builtServer, ec);
    ok = BuildServer(source, builtServer, layout, error) && MoveIntoPlace(builtServer, OutputFolder(*server), error);
  }
  ok = ok && MoveIntoPlace(built, out, error);
  fs::remove_all(built, ec);
  if (server) fs::remove_all(builtServer, ec);
  return ok ? kOk : Fail(verb, error);
}

const VerbRegistration kDemo{{"demo", "[--source DIR] [--server DIR] OUT",
                              "build the demo app package (from examples/demo/ unless --source names another) "
                              "and, with --server, its update server folder",
                              &Demo}};

}  // namespace
}  // namespace nox_pack
