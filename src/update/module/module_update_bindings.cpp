/*
 * Makes the resource update manager and its update records usable from the scripts, under the
 * names given as strings here. A script gets the manager from the static Instance property, calls
 * its methods to run the update steps, and reads the counters and the record list as properties
 * between them.
 */
#include "update/module/module_update_bindings.h"

#include "platform/lua/lua_bind.h"
#include "update/module/resource_update_manager.h"

namespace {

using engine::lua::Bind;
using Man = ResourceUpdateManager;

// The records stay valid until the next chain check.
std::vector<Man::WillUpdateModuleInfo*> DetailForScripts(Man& m) {
  // A new vector is built at each read, so changing the list does not change the manager's own;
  // the records behind the pointers still belong to the manager.
  std::vector<Man::WillUpdateModuleInfo*> records;
  for (auto& record : m.WillUpdateModuleDetail) records.push_back(record.get());
  return records;
}

}  // namespace

void BindModuleUpdateClasses() {
  using Info = Man::WillUpdateModuleInfo;
  Bind<Info>("ResourceUpdateManager.WillUpdateModuleInfo")
      .Property("name", &Info::name)
      .Property("begin_major", &Info::begin_major)
      .Property("begin_minor", &Info::begin_minor)
      .Property("end_major", &Info::end_major)
      .Property("end_minor", &Info::end_minor);

  // StopDownload is a method in C++ but a property for the scripts, so merely reading it makes the
  // call.
  Bind<Man>("ResourceUpdateManager")
      .StaticProperty("Instance", [] { return Man::Instance().get(); })
      .Property("WillUpdateModuleDetail", &DetailForScripts)
      .Property("WebModuleBaseURL", [](Man& m) { return m.WebModuleBaseURL; })
      .Property("totalCopyFilesCount", [](Man& m) { return m.totalCopyFilesCount; })
      .Property("copiedFilesCount", [](Man& m) { return m.copiedFilesCount; })
      .Property("StopDownload", [](Man& m) { return m.StopDownload(); })
      .Method("InitData", &Man::InitData)
      .Method("SyncStreamingToPersistent", &Man::SyncStreamingToPersistent)
      .Method("CopyStreamingFiles", &Man::CopyStreamingFiles)
      .Method("CopyStreamingFilesCallBack", &Man::CopyStreamingFilesCallBack)
      .Method("InitWebData", &Man::InitWebData)
      .Method("SetModuleInfo", &Man::SetModuleInfo)
      .Method("CheckWebModule", &Man::CheckWebModule)
      .Method("CheckUpdateModule", &Man::CheckUpdateModule)
      .Method("DownloadFiles", &Man::DownloadFiles)
      .Method("CheckDownloadFile", &Man::CheckDownloadFile)
      .Method("UnzipDownloadFile", &Man::UnzipDownloadFile)
      .Method("CopyToBase", &Man::CopyToBase)
      .Method("InitCache", &Man::InitCache)
      .Method("SearchFilesMD5", &Man::SearchFilesMD5);
}
