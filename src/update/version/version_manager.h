// The version check and the update decision: compares what the device holds
// with the update server's manifest and decides what to fetch, per resource
// package. It fetches the server manifest and reads the download journal
// through the update driver that owns it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/object/object.h"
#include "update/manifest/version_base.h"
#include "update/manifest/version_md5_base.h"

class BundleResourceDownloadMan;

namespace GameEngine {

class VersionManager : public engine::Object {
 public:
  using InfoMap = VersionBase::InfoMap;
  using Done = std::function<void()>;
  using Fail = std::function<void(std::string)>;
  using Progress = std::function<void(int32_t)>;
  using Finished = std::function<void(bool)>;

  // `driver` fetches the server manifest and keeps the journal; may be null
  // (then nothing can be fetched and no journal is read).
  explicit VersionManager(BundleResourceDownloadMan* driver = nullptr);

  // False only when the version text's parts are not numbers (logged).
  bool CheckVersion(Done onCheckComplete, const std::string& serverVersion, Fail failCallback,
                    Progress progressCallback);
  void InitVersionData();
  void SetVersionPath(const std::string& innerPath, const std::string& localPath);
  void MakeLocalResourceListFile(Finished finishedCallBack);
  bool GetIsNeedUpdate() const { return m_IsNeedUpdate; }
  InfoMap& GetNeedDownLoadFileLst() { return m_NeedDownLoadFileDic; }
  InfoMap GetNeedDownLoadFileLstBySubIndex(int32_t subIndex);
  void CulDownloadFilesInfo();
  void CulDownloadFilesSize();
  InfoMap GetCurrentDownloadModuleFileInfo();
  int64_t GetRealDownloadSize() const { return m_RealCurrentSize; }
  int64_t GetResourceAllSize() const { return m_ResourceAllSize; }
  int32_t GetLoadType(const std::string& resourcePath);
  // None when the resource list is absent or empty.
  std::optional<std::map<int32_t, int32_t>> GetCurrentResourcePackages();
  bool IsNewPlayerApp();
  void Clean();
  void Clear();
  void OnLocalVersionByServerDownload(const std::string& url, const std::string& localPath,
                                      std::function<void(std::string)> action, Fail failCallback, bool IsVersionText);
  void SetDownloadInfo();

  std::shared_ptr<VersionBase> m_LocalVersionBase;
  std::shared_ptr<VersionBase> m_ServerVersionBase;
  std::shared_ptr<VersionBase> m_localResourceBase;
  std::shared_ptr<VersionBase> m_AppVersionBase;
  std::shared_ptr<VersionBase> m_innerResourceBase;
  bool m_IsNeedUpdate = false;
  std::string InnerResorucePath;
  std::string LocalResourcePath;
  std::string m_localVersionPath;
  std::string m_localServerVersionPath;
  std::string ServerVersionDWURL;
  std::string CurrentVersionDir = "0.0";
  int32_t MaxDownloadNum = 0;
  std::vector<int32_t> CurrentDownloadModule{1};
  std::unique_ptr<VersionMd5Base> m_localVersionMd5Base;

 private:
  void CheckBigVersionUpdate(const std::string& serverVersion);
  void ContinueWithLocal(bool localExisted, int32_t major, int32_t branch, const Done& done);
  void Complete(const Done& done);
  // The decision, then the copy into place of an update that is on the disk
  // in whole but was never recorded; then `done`.
  void CompleteAndRecord(const Done& done);
  bool NeedsRecording();
  // The MD5 of a file a download may have left in flux (a marker beside it:
  // its bytes, recorded in the journal when they are the download's; else
  // the journal's), none for a file no download touched.
  std::optional<std::string> InFluxMd5(const std::string& file, const std::string& name, VersionMd5Base* journal);
  void LoadAndGenerateLocalResourceList(const Done& done);
  void DirAfterTask(const Finished& finished);
  void CheckVersionFileMakeTask(const std::vector<std::string>& files, const Finished& finished);
  engine::Routine CheckVersionFileMd5(std::vector<std::string> files, Finished finished);
  bool CheckGameVersion();
  std::string RelativeName(const std::string& file) const;
  VersionMd5Base* Journal();
  void Report(int32_t percent) const;
  std::string LocalSrc() const;

  InfoMap m_NeedDownLoadFileDic;
  InfoMap m_NeedDownLoadAllFileDic;
  int64_t m_ResourceAllSize = 0;
  int64_t m_RealCurrentSize = 0;
  Progress m_ProgressAction;
  BundleResourceDownloadMan* driver_;
};

}  // namespace GameEngine
