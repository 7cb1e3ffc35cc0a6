/*
 * Starting reads the local manifest into a map from bundle name to whole line, checks that the
 * output can be written and subscribes to bundle loads. Each load event looks its name up in that
 * map and appends the line to a list if it is new. Stopping writes the required lines and then the
 * list to a temporary file, renames it into place and unsubscribes. output_ doubles as the
 * recording flag, and eventId_ is 0 while nothing is subscribed.
 */
#include "diagnostics/asset_load_recorder.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <system_error>

#include "core/config/env_helper.h"
#include "platform/app/safe_relative_path.h"
#include "platform/console/console.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "resources/config/resource_loader_config.h"

namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Split at every space and tab: two separators in a row give an empty field.
std::vector<std::string> Fields(const std::string& line) {
  // Starts with one empty field, so an empty line yields one field, not none; "a b" yields two.
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Files whose names vary by game are filed under fixed keys, which StopRecordAsset later looks up.
// With game name "abc", "abc_config.bytes" becomes "GameScript"; a name that fits no pattern is
// its own key. When several lines give one key, the last read wins.
std::string KeyOf(const std::string& name, const std::string& gameName) {
  if (StartsWith(name, gameName)) {
    if (EndsWith(name, "config.bytes")) return "GameScript";
    if (EndsWith(name, "assetbundle_depend.bytes")) return "AssetBundleDependency";
    if (EndsWith(name, "assetbundle_map.bytes")) return "AssetBundleMap";
  }
  if (StartsWith(name, "common_shared_client") && EndsWith(name, "config.bytes")) return "CommonScript";
  return name;
}

fs::path TempBeside(const fs::path& file) { return fs::path(file.string() + ".tmp"); }

}  // namespace

AssetLoadRecorder::~AssetLoadRecorder() {
  // The subscribed callback captures `this`, so it must be gone before the object is. Nothing is
  // written here: a recording that was not stopped leaves the target file as it was.
  if (eventId_) AssetManager::AssetBundleLoader::RemoveLoadAssetBundleEvent(eventId_);
}

bool AssetLoadRecorder::LoadServerVersion() {
  const fs::path file = fs::path(ResourceLoaderConfig::LocalSrcPath()) / "ServerVersion.txt";
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    engine::Console::Error("Cannot Find ServerVersion.txt!");
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Console::Error("Asset recorder: cannot read " + file.string());
    return false;
  }
  const std::string gameName = EnvHelper::GetGameName();
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // The stream is binary and getline removes only the line feed, so a CRLF file would otherwise
    // keep a carriage return in the stored lines and in the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      _serverVersionDict["Version"] = line;
      first = false;
      continue;
    }
    const std::vector<std::string> fields = Fields(line);
    // The key is the fifth field, index 4. A blank line between entries counts as one field and
    // therefore fails the whole load.
    if (fields.size() < 5) {
      engine::Console::Error("Asset recorder: line '" + line + "' of " + file.string() +
                             " has fewer than five fields");
      return false;
    }
    _serverVersionDict[KeyOf(fields[4], gameName)] = line;
  }
  return true;
}

void AssetLoadRecorder::StartRecordAsset() {
  if (!LoadServerVersion()) return;
  // A start during a recording keeps the target and the subscription; it rereads the manifest and
  // empties the list of loaded bundles.
  if (!output_) {
    std::string name;
    try {
      name = ResourceLoaderConfig::GetInnerVersionName();
    } catch (const std::exception& e) {
      engine::Console::Error(std::string("Asset recorder: no recording file name: ") + e.what());
      return;
    }
    const std::optional<std::string> relative = engine::SafeRelativePath(name);
    if (!relative || relative->empty()) {
      engine::Console::Error("Asset recorder: the inner version name '" + name +
                             "' names no file inside the resource folder");
      return;
    }
    // Written beside and renamed into place at the stop, so an earlier
    // recording stays whole until a new one is complete.
    const fs::path target = fs::path(ResourceLoaderConfig::LocalSrcPath()) / *relative;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // Opening the temporary file now shows an unwritable folder before anything is subscribed. It
    // also covers a failed create_directories, whose error code is not looked at.
    std::ofstream probe(TempBeside(target), std::ios::binary | std::ios::trunc);
    if (!probe) {
      engine::Console::Error("Asset recorder: cannot open " + TempBeside(target).string() + " for writing");
      return;
    }
    output_ = target;
    // Subscribed last, after each early return, so a failed start leaves neither an event nor a
    // set output_.
    eventId_ = AssetManager::AssetBundleLoader::AddLoadAssetBundleEvent([this](const std::string& bundle) { OnBundleLoad(bundle); });
  }
  _pathList.clear();
}

void AssetLoadRecorder::OnBundleLoad(const std::string& bundleName) {
  // Bundles the manifest does not list are ignored. A file that KeyOf renamed is not found under
  // its own name, so it is not repeated after the required lines.
  const auto it = _serverVersionDict.find(bundleName);
  if (it == _serverVersionDict.end()) return;
  if (std::find(_pathList.begin(), _pathList.end(), it->second) == _pathList.end()) _pathList.push_back(it->second);
}

void AssetLoadRecorder::StopRecordAsset() {
  if (!output_) return;
  const fs::path temp = TempBeside(*output_);
  {
    // The inner block closes the stream before the rename, which Windows refuses for a file that
    // is still open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const char* key : {"Version", "CommonScript", "GameScript", "AssetBundleDependency", "AssetBundleMap"}) {
      const auto it = _serverVersionDict.find(key);
      if (it == _serverVersionDict.end()) {
        engine::Console::Error(std::string("Write Required Files Error: the manifest has no entry for ") + key);
        break;
      }
      out << it->second << '\n';
    }
    for (const std::string& line : _pathList) out << line << '\n';
    // Buffered data may not have reached the file yet; flushing first lets the test below see a
    // failed write.
    out.flush();
    if (!out) engine::Console::Error("Asset recorder: cannot write " + temp.string());
  }
  std::error_code ec;
  fs::rename(temp, *output_, ec);
  if (ec) engine::Console::Error("Asset recorder: cannot move " + temp.string() + " into place: " + ec.message());
  output_.reset();
  AssetManager::AssetBundleLoader::RemoveLoadAssetBundleEvent(eventId_);
  eventId_ = 0;
}
