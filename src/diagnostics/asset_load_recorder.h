// Records which bundles the game loads into a manifest of the server-manifest
// line format: the version line, the four entries every client needs, then
// the line of each bundle loaded while recording, once, in first-load order.
// The manifest read is the local "ServerVersion.txt"; the result is written
// under the inner version name inside the local resource folder.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class AssetLoadRecorder {
 public:
  AssetLoadRecorder() = default;
  ~AssetLoadRecorder();
  AssetLoadRecorder(const AssetLoadRecorder&) = delete;
  AssetLoadRecorder& operator=(const AssetLoadRecorder&) = delete;

  void StartRecordAsset();
  void StopRecordAsset();
  bool recording() const { return output_.has_value(); }
  // The file a recording goes to, once started.
  const std::optional<std::filesystem::path>& output() const { return output_; }

 private:
  bool LoadServerVersion();
  void OnBundleLoad(const std::string& bundleName);

  std::optional<std::filesystem::path> output_;
  std::vector<std::string> _pathList;
  std::map<std::string, std::string> _serverVersionDict;
  int eventId_ = 0;
};
