// The module updater: resources kept as modules (folders under the writable
// source folder, each with its own "filelist.txt" and version), brought up to
// the shipped copy where that is newer, then patched from the update server
// by chains of zip archives (module_MAJOR_MINOR) that are downloaded on one
// background job with resume, verified by MD5, extracted and moved into
// place. The update scripts call each step and hear back through callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton/singleton.h"
#include "platform/engine/routine.h"
#include "platform/object/object.h"
#include "resources/catalogue/ordered_map.h"
#include "update/module/module_list.h"
#include "update/module/patch_transfer.h"

class ResourceUpdateManager : public Singleton<ResourceUpdateManager>, public engine::Object {
 public:
  using Progress = std::function<void(float)>;
  using Finish = std::function<void()>;
  using ErrorText = std::function<void(std::string)>;
  using DownloadProgress = std::function<void(int64_t, int64_t, int64_t)>;
  using PatchError = std::function<void(std::string, std::string)>;
  using Check = std::function<void(std::optional<std::string>, std::optional<std::string>)>;
  using Singleton<ResourceUpdateManager>::Destroy;
  using ModuleVersionPair = nox::module::ModuleVersion;

  struct WillDownloadFileInfo {
    std::string Name;
    std::string Hash;
    int64_t StartPos = 0;
    int64_t TotalLength = 0;
  };
  struct WillUpdateModuleInfo : engine::Object {
    WillUpdateModuleInfo(std::string module, ModuleVersionPair from, ModuleVersionPair to)
        : name(std::move(module)),
          begin_major(from.major),
          begin_minor(from.minor),
          end_major(to.major),
          end_minor(to.minor) {}
    std::string name;
    int32_t begin_major = 0;
    int32_t begin_minor = 0;
    int32_t end_major = 0;
    int32_t end_minor = 0;
  };
  using ModuleTable = std::map<std::string, nox::module::ModuleFiles>;

  void InitData(std::function<void(std::optional<std::string>)> callback);
  void SyncStreamingToPersistent(const std::optional<std::string>& moduleName, Progress progress, Finish finish,
                                 ErrorText error);
  void CopyStreamingFiles(std::vector<std::string> files, Progress progress, Finish finish, ErrorText error);
  void CopyStreamingFilesCallBack(const std::string& file);

  void InitWebData(const std::string& strBaseURL);
  void SetModuleInfo(const std::string& name, int32_t major, int32_t minor);
  void CheckWebModule(std::function<void(std::string, bool)> callback);
  int64_t CheckUpdateModule();
  void DownloadFiles(DownloadProgress downloadProgress, Finish finish, PatchError error);
  void CheckDownloadFile(const Check& callback);
  void UnzipDownloadFile(Progress progress, Finish finish, ErrorText error);
  void CopyToBase(Progress progress, Finish finish);
  void InitCache();
  void SearchFilesMD5(const std::string& strName);

  // The module's local version, else its shipped one, else 0.0.
  nox::module::ModuleVersion PresentVersion(const std::string& module) const;
  bool StopDownload() const { return transfer_ && transfer_->stopped(); }

  ModuleTable streamingResList;
  ModuleTable localResList;
  std::vector<std::string> StreamingDirNames;
  // True from CopyStreamingFiles until its last file is counted.
  bool copyStreamingFilesTask = false;
  Progress copyFilesProgress;
  Finish copyFilesFinish;
  ErrorText copyFilesError;
  int32_t totalCopyFilesCount = 0;
  int32_t copiedFilesCount = 0;
  nox::OrderedMap<nox::module::ModuleVersion> dictModuleInfo;
  std::string WebModuleBaseURL;
  std::vector<std::pair<std::string, std::string>> NeedUpdateModule;  // (patch, module)
  std::vector<std::unique_ptr<WillUpdateModuleInfo>> WillUpdateModuleDetail;
  nox::OrderedMap<WillDownloadFileInfo> dictWillDownload;

 private:
  friend class Singleton<ResourceUpdateManager>;
  ResourceUpdateManager() = default;

  std::optional<std::string> ReadLocalLists();
  std::optional<std::string> ReadStreamingLists();
  std::string ArchivePath(const std::string& patch) const;
  void CleanUp();
  // False (logged) when there is no main behaviour to run on.
  bool StartOnMain(engine::Routine routine, const char* what);

  engine::Routine CopyRoutine(std::vector<std::string> files);
  engine::Routine ChainCheckRoutine(std::function<void(std::string, bool)> callback);
  engine::Routine DownloadRoutine(DownloadProgress downloadProgress, Finish finish, PatchError error);
  engine::Routine UnzipRoutine(Progress progress, Finish finish, ErrorText error);

  std::shared_ptr<nox::module::PatchTransfer> transfer_;
  // The first file of the running copy that could not be fetched.
  std::optional<std::string> copy_failure_;
};
