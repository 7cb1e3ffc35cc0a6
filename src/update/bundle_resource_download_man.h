// The update driver: bound to the downloader that exists when it is made,
// ticked by the launcher once a frame and shut down at teardown. The version
// check and the downloads it drives come with the update subsystem.
#pragma once

#include "core/singleton/singleton.h"
#include "platform/object/object.h"
#include "update/tz_downloader.h"

class BundleResourceDownloadMan : public Singleton<BundleResourceDownloadMan> {
 public:
  void Update();
  // Unbinds from the downloader; nothing when there is none.
  void Shutdown();

  TzDownloader* downloader() const { return downloader_.Get(); }

 private:
  friend class Singleton<BundleResourceDownloadMan>;
  BundleResourceDownloadMan();

  engine::Handle<TzDownloader> downloader_;
};
