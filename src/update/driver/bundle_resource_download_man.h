// The update driver: bound to the downloader that exists when it is made,
// ticked by the launcher once a frame and shut down at teardown. The update
// scripts drive it from the version check to the copy into place: it owns the
// version manager, the download journal, one progress record per resource
// download, the retry budgets, the verification of the downloaded files and
// the step that rewrites the local manifest.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton/singleton.h"
#include "platform/engine/routine.h"
#include "platform/object/object.h"
#include "resources/catalogue/ordered_map.h"
#include "update/download/tz_downloader.h"
#include "update/manifest/update_length_data.h"
#include "update/manifest/version_md5_base.h"
#include "update/version/version_manager.h"

namespace GameEngine {
// The values are set explicitly and reach the scripts through BindEnum, so renumbering an entry
// changes what a script that compares raw numbers sees. Give a new entry its own number and leave
// these two as they are.
enum class Error_Type : int32_t { DL_File_Error = 10001, DL_NetWork_Error = 10002 };
}

// The constructor is private, so the instance comes from the Singleton base. Most state is public
// because the script bindings take pointers to these fields, which means scripts can change some
// of it between two native calls.
class BundleResourceDownloadMan : public Singleton<BundleResourceDownloadMan>, public engine::Object {
 public:
  using Success = std::function<void(DownloadArgs*)>;
  using Failure = std::function<void(DownloadFailureArgs*)>;
  using DownloadProgress = std::function<void(int64_t, int64_t, int64_t)>;
  using Finish = std::function<void()>;
  using Error = std::function<void(std::string, std::string)>;
  using Check = std::function<void(std::optional<std::string>, std::optional<std::string>)>;
  using Singleton<BundleResourceDownloadMan>::Destroy;
  ~BundleResourceDownloadMan() override;

  // Set-up and check.
  void InitDownload();
  void SetDownloadManager();
  void InitWebUrl(const std::string& strBaseURL, const std::string& serVersionNum);
  void InitData(const std::function<void(bool)>& callback, const std::function<void(std::string)>& failCallback);
  void SetMaxDownloadNum(int32_t index);
  void SetDownloadModule(std::vector<int32_t> modules);
  bool CheckVersion(GameEngine::VersionManager::Done onCheckComplete, GameEngine::VersionManager::Fail failCallback,
                    GameEngine::VersionManager::Progress progressCallback);
  bool GetIsNeedUpdate();
  bool IsNewPlayerApp();
  int32_t GetLoadType(const std::string& resourcePath);
  // An empty optional is not the same answer as an empty map, so callers must test for a value
  // before iterating. The optional lists taken by InitCache, CleanLocalResData and the module size
  // queries likewise keep "no list given" apart from "a list with no entries".
  std::optional<std::map<int32_t, int32_t>> GetCurrentResourcePackages();
  void MakeLocalFileResourceList(GameEngine::VersionManager::Finished func);
  int64_t GetRealDownloadSize() const;
  void DeleteLocalResInfo(const std::function<void(bool)>& callback);
  void InitCache(const std::optional<std::vector<std::string>>& dirNameList);

  // Sizes.
  int64_t GetCurrentUpdateAllSize();
  int64_t GetDownloadModuleSizeByModuleData(const std::optional<std::vector<int32_t>>& moduleLst);
  bool CheckModuleDownloadByModuleData(const std::optional<std::vector<int32_t>>& moduleLst);
  float GetCurrentDownloadSpeed();
  int32_t GetCurrentWaitingTaskCount();

  // Downloads.
  void DownloadFiles(DownloadProgress downloadProgress, Finish finish, Error error);
  void DownloadFilesBySubIndex(int32_t subIndex, DownloadProgress downloadProgress, Finish finish, Error error);
  void StartDownloadFile(const std::string& downloadPath, const std::string& downloadUri, const std::string& tag,
                         Success successAction, Failure errorAction, bool IsVersionText);
  int32_t AddDownload(const std::string& downloadPath, const std::string& downloadUri, const std::string& tag,
                      bool IsVersionText);
  bool RemoveDownload(int32_t serialId);
  int32_t RemoveAllDownloads();
  void CheckDownloadFile(Check callback);
  void CopyToBase(const std::function<void(float)>& progress, Finish finish);
  void ReMakeVersion(std::vector<std::string> tempDic, Finish finish);
  void OnClearResourceDownloadData();
  void OnClearUpdateData();
  // Only stores the flag; starting or stopping a download is not part of this call. Scripts can
  // also write the field directly as a property, so logic added here would be bypassed by that
  // path.
  void SetIsOpenSilentDownload(bool isOpen) { IsOpenSilentDownload = isOpen; }

  // Housekeeping and teardown.
  void CleanLocalResData(const std::optional<std::vector<std::string>>& resNameLst);
  void ClearPersistentData();
  void AddResourceBundleToPackMap(const std::string& bundleName);
  void LoadLocationPackMapFile();
  void Update();
  // Unbinds from the downloader; nothing when there is none.
  void Shutdown();
  void DestoryDownload() { Shutdown(); }

  TzDownloader* downloader() const { return m_TzDownloader.Get(); }
  // A borrowed pointer: the unique_ptr keeps ownership, so callers must not delete it or keep it
  // past a reset of the member. It is null while the member is empty. The same holds for
  // journal().
  GameEngine::VersionManager* versionManager() const { return m_VersionManager.get(); }
  VersionMd5Base* journal() const { return m_VersionMd5Base.get(); }

  engine::Handle<TzDownloader> m_TzDownloader;
  std::unique_ptr<GameEngine::VersionManager> m_VersionManager;
  std::unique_ptr<VersionMd5Base> m_VersionMd5Base;
  std::string WebModuleBaseUrl;
  std::string ServerVesionNum;
  nox::OrderedMap<std::shared_ptr<UpdateLengthData>> m_NewUpdateLengthData;
  int32_t m_UpdateSuccessCount = 0;
  // Keyed by string, so iteration follows key order and not the order in which downloads failed.
  std::map<std::string, VersionUpdateInfoPtr> m_FailureDownloadInfo;
  std::vector<std::string> m_failureFileList;
  // Each callback member holds one callable, so storing a new one drops the one before it. Calling
  // an empty std::function throws std::bad_function_call, so test it before the call.
  Success m_SuccessAction;
  Failure m_FailureAction;
  DownloadProgress m_currentPrecessAction;
  GameEngine::VersionManager::Progress m_ProgressAction;
  Check m_CheckDownloadAction;
  bool m_IsStartCheckTaskFinished = false;
  bool IsStartDownload = false;
  // Starts at -1, before any version text has been requested. The id can change while the same
  // text is being fetched, so it must be compared with the current value and not with a copy taken
  // earlier.
  int32_t m_VesionSerialId = -1;
  int64_t m_VesionFileSize = 0;
  float time = 0;
  float starttime = 0;
  // Scripts can write startnum, Finishnum and errotnum through the bindings, so native code cannot
  // assume that they only grow.
  int32_t startnum = 0;
  int32_t Finishnum = 0;
  int32_t errotnum = 0;
  std::map<std::string, std::string> m_ResourcePackMap;
  // Keeps the order that the map beside it loses: names added as "b" then "a" iterate as "a", "b"
  // in the map. A change to one container must be matched in the other.
  std::vector<std::string> m_ResourcePackOrder;
  bool IsOpenSilentDownload = false;
  bool IsTestPackMap = false;
  // Sizes are 64-bit because 3 GiB is 3221225472 bytes, past the int32_t limit of 2147483647. Keep
  // sums in 64 bits too.
  int64_t m_CurrentUpdateDataLength = 0;
  int64_t m_CurUpdateCompressedLength = 0;

 private:
  // Needed because the base creates the object, and without friendship it could not reach the
  // private constructor.
  friend class Singleton<BundleResourceDownloadMan>;
  BundleResourceDownloadMan();

  void OnDownloadStart(DownloadArgs* args);
  void OnDownloadUpdate(DownloadArgs* args);
  void OnDownloadSuccess(DownloadArgs* args);
  void OnDownloadFailure(DownloadFailureArgs* args);
  void GiveUp(DownloadFailureArgs* args, const std::string& name);
  void StartBatch(const VersionBase::InfoMap& set, int32_t subIndex, DownloadProgress downloadProgress, Finish finish,
                  Error error);
  void ReportProgress();
  std::string RelativeName(const std::string& savePath) const;
  std::string SourceFolder() const;
  engine::Routine CopyToBaseTask(Finish finish);
  // The list and the callback are taken by value because a routine can still be running after the
  // call that started it has returned. References to the caller's arguments could dangle by then.
  engine::Routine ReMakeVersionTask(std::vector<std::string> tempDic, Finish finish);
  void StartOnMain(engine::Routine routine);

  int listener_ids_[4] = {0, 0, 0, 0};
  bool listening_ = false;
  // The version text's URL and save path: a restart by the watchdog gives it
  // a new serial id, which its start event hands over.
  std::string version_text_url_, version_text_path_;
};
