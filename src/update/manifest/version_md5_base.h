// The download journal: an append-only text file with one line per verified
// download (relative name, TAB, expected MD5). It outlives the process until
// the copy into place deletes it, so an interrupted update is picked up again.
#pragma once

#include <map>
#include <string>

#include "platform/object/object.h"
#include "resources/catalogue/ordered_map.h"
#include "update/manifest/version_update_info.h"

class VersionMd5Base : public engine::Object {
 public:
  static constexpr const char* TEMP = "downloadTemp";

  // `workdir` ends with "/"; the folder is made when missing.
  explicit VersionMd5Base(const std::string& workdir);
  // The journal is `workDir` + "/" + `temp`; no folder is made.
  VersionMd5Base(const std::string& workDir, const std::string& temp);

  // Appends `fileInfoStr` + "\n"; false (logged) when the file cannot be written.
  bool WriterBundleMd5Info(const std::string& fileInfoStr);
  // Reloads the map from the file; a missing file keeps what was read before.
  // A read error is logged and answers false.
  bool ReaderBundleMd5Info();
  nox::OrderedMap<VersionUpdateInfoPtr>& GetResFileVersionMd5Infos() { return MResCacheFileVersion; }
  // The journal's MD5 of `name`, or none.
  const std::string* FindMd5(const std::string& name) const;
  std::map<std::string, std::string> Md5sForScripts() const;

  const std::string& path() const { return _tmpDownloadFile; }

  std::string _tmpDownloadFile;
  nox::OrderedMap<VersionUpdateInfoPtr> MResCacheFileVersion;
};
