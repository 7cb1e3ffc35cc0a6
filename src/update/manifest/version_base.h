// One resource manifest in memory: the header (major and branch version,
// total size, new-player flag) and the entries by trimmed name, in the order
// they were read. Paths ending in "bytes" use the enciphered, compressed form;
// every other path the TAB-separated text form.
//
// Entry names come from outside: a name that would leave the resource root
// is refused with a logged error and its line skipped. A malformed number or a
// repeated name fails the load (false, logged, last_error() says why); the
// entries read before that line stay.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "nox/build_settings.h"
#include "platform/object/object.h"
#include "resources/catalogue/ordered_map.h"
#include "update/manifest/version_update_info.h"

class VersionBase : public engine::Object {
 public:
  using InfoMap = nox::OrderedMap<VersionUpdateInfoPtr>;
  static constexpr const char* VERSION_PASS = nox::settings::kWordManifest;

  int32_t Version = 0;
  int32_t BranchVersion = 0;
  int64_t TotalSize = 0;
  int32_t NewPlayer = 0;
  std::string UrlRootPath;
  std::string ResourceRootPath;
  int32_t MaxDownLoadCount = 0;
  InfoMap m_LocalResourceInfos;

  virtual void Clear();
  virtual bool Load(const std::string& filepath, bool inner);
  virtual bool Load(const std::string& filepath, const std::function<void()>& taskCallBack, bool inner);

  bool LoadTextVersion(const std::string& filepath, bool inner);
  bool LoadBytesVersion(const std::string& filepath, bool inner);
  bool ParseVersionInfo(const std::string& filepath, const std::vector<std::string_view>& lines);

  bool MakeVersion(const std::string& filepath);
  bool MakeVersion(const std::string& filepath, const std::function<void()>& successCallBack);
  bool MakeTextVersion(const std::string& filepath);
  bool MakeBytesVersion(const std::string& filepath);

  InfoMap& GetVersionUpdateInfos() { return m_LocalResourceInfos; }
  const InfoMap& GetVersionUpdateInfos() const { return m_LocalResourceInfos; }
  int32_t GetResCount() const { return static_cast<int32_t>(m_LocalResourceInfos.size()); }
  VersionUpdateInfo* Find(const std::string& name) const;
  // Adds or replaces the entry of `name`, keeping its place when replaced.
  void Put(const std::string& name, VersionUpdateInfoPtr info);
  // The entries as the scripts see them (name -> entry).
  std::map<std::string, VersionUpdateInfo*> InfosForScripts() const;

  static bool SetFileAttributes(const std::string& fileName);

  const std::string& last_error() const { return last_error_; }
  // The last load read a complete manifest: every line well formed and the
  // text ended by its last line break (the writer's form), and the header's
  // total size equal to the sum of the entries' lengths. A manifest cut short
  // anywhere fails one of these.
  bool read_whole() const { return whole_; }

 private:
  void CheckTotal();
  bool Fail(std::string why);
  std::string EntryLine(const VersionUpdateInfo& info) const;

  std::string last_error_;
  bool whole_ = false;
  int64_t refused_length_ = 0;  // lengths of the refused entries, still in the total
};
