/*
 * Queues downloads on a transfer thread and turns that thread's notices into start, update,
 * success and failure events on the main thread. A download passes from Queue through the ready
 * table to Started, through the running table to Ended, and from there to Verdict, directly or by
 * way of the list that waits for digests. Listeners run in the middle of these steps and may
 * remove or add downloads, so Started and Ended look a download up again after raising an event.
 * Update has to run for downloads to move forward, while the restart of stalled ones hangs on
 * calls of GetCurrentDownloadSpeed.
 */
#include "update/download/tz_downloader.h"

#include <algorithm>
#include <filesystem>

#include "platform/console/console.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/text/format.h"

namespace fs = std::filesystem;

namespace {

engine::Handle<TzDownloader> g_instance;

int ChannelLimit() { return DownloaderDef::MAX_CHANNEL_COUNT_LIMIT > 0 ? DownloaderDef::MAX_CHANNEL_COUNT_LIMIT : 0; }

// Negative timeouts are passed on as 0, the way ChannelLimit treats a negative channel count.
engine::TransferOptions TransferLimits() {
  engine::TransferOptions options;
  options.connect_timeout_seconds = DownloaderDef::TRANSFER_CONNECT_TIMEOUT > 0 ? DownloaderDef::TRANSFER_CONNECT_TIMEOUT : 0;
  options.idle_timeout_seconds = DownloaderDef::TRANSFER_IDLE_TIMEOUT > 0 ? DownloaderDef::TRANSFER_IDLE_TIMEOUT : 0;
  return options;
}

}  // namespace

TzDownloader* TzDownloader::Instance() { return g_instance.Get(); }

void TzDownloader::Awake() {
  if (TzDownloader* first = g_instance.Get(); first && first != this) {
    set_enabled(false);
    Destroy(this);
    return;
  }
  g_instance = this;
  engine::Console::Log(engine::Format("----------------------  TzDownloader  {0}", true));
  sceneObject()->set_surviveSceneLoad(true);
  // Both clocks start now. Left at 0, the first speed would be averaged over the whole time since
  // start-up, and the watchdog would count that time as a stall.
  m_lastCalculationSpeedTime = engine::Time::realtimeSinceStartup();
  m_LastTaskHysteresisCheckTime = m_lastCalculationSpeedTime;
}

int32_t TzDownloader::AddDownload(const std::string& fullSavePath, const std::string& fullUrl,
                                  const std::string& hashCode, bool checkHashCode) {
  return Queue(std::make_shared<TzDownloadHandlerScript>(this, fullUrl, hashCode, fullSavePath, checkHashCode, 0),
               true);
}

int32_t TzDownloader::AddDownload(int32_t buffSize, const std::string& fullUrl, const std::string& hashCode,
                                  bool checkHashCode) {
  // A negative size must not reach the cast: -1 would become the largest std::size_t. The empty
  // save path below is what makes this a memory download.
  const std::size_t reserve = buffSize > 0 ? static_cast<std::size_t>(buffSize) : 0;
  return Queue(std::make_shared<TzDownloadHandlerScript>(this, fullUrl, hashCode, "", checkHashCode, reserve), false);
}

// Returns the serial id, or -1 when the folder cannot be made. In that case the failure event is
// raised before this returns, and the download enters neither table.
int32_t TzDownloader::Queue(HandlerPtr handler, bool makeFolder) {
  if (makeFolder) {
    const fs::path folder = fs::path(handler->m_FullSavePath).parent_path();
    std::error_code ec;
    if (handler->m_FullSavePath.empty()) {
      ec = std::make_error_code(std::errc::invalid_argument);
    } else if (!folder.empty()) {
      fs::create_directories(folder, ec);
    }
    if (ec) {
      RaiseFailure(handler, "cannot prepare the folder of '" + handler->m_FullSavePath + "': " + ec.message());
      return -1;
    }
  }
  // Read before the handler is moved into the table. As the tag it also comes back with the
  // notices, where Started and Ended find the download by it.
  const int32_t id = handler->m_DownloadSerialId;
  handler->MakeRequest(TransferLimits());
  handler->m_Request->tag = id;
  engine::TransferThread& transfers = Transfers();
  transfers.set_channels(ChannelLimit());
  // The thread may begin at once, but its notice is taken in Update on the main thread, and by
  // then the table entry below exists.
  transfers.Submit(handler->m_Request);
  m_Dict_ReadyDownload_Requests.emplace(id, std::move(handler));
  return id;
}

engine::TransferThread& TzDownloader::Transfers() {
  // Made with the first download, so a null pointer tells Update that nothing has been queued yet.
  if (!transfers_) transfers_ = std::make_unique<engine::TransferThread>(ChannelLimit());
  return *transfers_;
}

TzDownloader::~TzDownloader() {
  // Joins the thread; transfers still running end as aborted and drop their files.
  transfers_.reset();
}

// Raises no event. A file transfer is remembered in cancelled_ until its end notice comes, and the
// pair is stored before ReleaseRequest because the handler lets go of the request there.
void TzDownloader::Cancel(const HandlerPtr& handler) {
  if (!handler->m_Request) return;
  if (transfers_) transfers_->Cancel(handler->m_Request);
  if (handler->isDownloadFile()) cancelled_.emplace_back(handler->m_Request, handler->m_FullSavePath);
  handler->ReleaseRequest();
}

// Compares the paths as plain text. Downloads of one path share one part file, so Ended and
// Verdict ask here before they delete it.
bool TzDownloader::PathInUse(const std::string& savePath) const {
  for (const auto* table : {&m_Dict_ReadyDownload_Requests, &m_Dict_Downloading_Requests}) {
    for (const auto& [id, handler] : *table) {
      if (handler->m_FullSavePath == savePath) return true;
    }
  }
  return false;
}

bool TzDownloader::RemoveDownload(int32_t serialId) {
  for (auto* table : {&m_Dict_ReadyDownload_Requests, &m_Dict_Downloading_Requests}) {
    auto it = table->find(serialId);
    if (it == table->end()) continue;
    HandlerPtr handler = std::move(it->second);
    table->erase(it);
    Cancel(handler);
    return true;
  }
  return false;
}

int32_t TzDownloader::RemoveAllDownloads() {
  int32_t removed = 0;
  poll_ids_.clear();
  // The ids are copied because RemoveDownload erases from the map that would otherwise be walked
  // here.
  for (const auto& [id, handler] : m_Dict_Downloading_Requests) poll_ids_.push_back(id);
  for (int32_t id : poll_ids_) removed += RemoveDownload(id) ? 1 : 0;
  poll_ids_.clear();
  for (const auto& [id, handler] : m_Dict_ReadyDownload_Requests) poll_ids_.push_back(id);
  for (int32_t id : poll_ids_) removed += RemoveDownload(id) ? 1 : 0;
  return removed;
}

// Queues each running download again as a new one; waiting ones are left alone. The list of shared
// pointers keeps the old handlers readable after their removal.
int32_t TzDownloader::RestartAllDownloads() {
  std::vector<HandlerPtr> running;
  for (const auto& [id, handler] : m_Dict_Downloading_Requests) running.push_back(handler);
  for (const HandlerPtr& old : running) {
    // The old stream's length becomes the reserve of the new memory download. It is read before
    // the removal, which lets go of the request.
    const int64_t length = old->isDownloadMemory() ? old->StreamLength() : 0;
    RemoveDownload(old->m_DownloadSerialId);
    if (old->restarts >= DownloaderDef::MAX_RESTART_COUNT) {
      // A server that keeps stalling must not pin the download for ever.
      RaiseFailure(old, engine::Format("Timeout: {0} restarted {1} times without progress", old->m_FullUrl,
                                       old->restarts));
      continue;
    }
    const int32_t id = old->isDownloadFile()
                           ? AddDownload(old->m_FullSavePath, old->m_FullUrl, old->m_HashCode, old->m_CheckHashCode)
                           : AddDownload(static_cast<int32_t>(length), old->m_FullUrl, old->m_HashCode,
                                         old->m_CheckHashCode);
    // The count travels to the replacement: with a limit of 3, the successive copies carry 1, 2
    // and 3, and the next stall fails the download. An id of -1 finds nothing here.
    if (auto it = m_Dict_ReadyDownload_Requests.find(id); it != m_Dict_ReadyDownload_Requests.end()) {
      it->second->restarts = old->restarts + 1;
    }
  }
  const auto size = static_cast<int32_t>(m_Dict_Downloading_Requests.size());
  m_Dict_Downloading_Requests.clear();
  return size;
}

void TzDownloader::Reset() {
  RemoveAllDownloads();
  m_sum_download_bytes = 0;
}

// Gives bytes per second over the last closed window, so the value stands still between windows:
// 3,000,000 bytes in 2 seconds give 1,500,000. The call is also the watchdog and has to be made
// regularly for a stall to be noticed.
float TzDownloader::GetCurrentDownloadSpeed() {
  const float now = engine::Time::realtimeSinceStartup();
  if (now - m_lastCalculationSpeedTime > DownloaderDef::STATISTICS_DOWNLOAD_SPEED_INTERVAL) {
    m_lastCalculationSpeed = m_LastSumBytes / (now - m_lastCalculationSpeedTime);
    m_lastCalculationSpeedTime = engine::Time::realtimeSinceStartup();
    m_LastSumBytes = 0;
  }
  if (!m_Dict_Downloading_Requests.empty() &&
      m_lastCalculationSpeed < static_cast<float>(DownloaderDef::TASK_HYSTERESIS_CHECK_BYTES)) {
    // While downloads are too slow the check time is not moved on, so the slow spell adds up over
    // the calls until it exceeds the interval. A call that finds enough speed, or nothing running,
    // starts the count anew.
    if (engine::Time::realtimeSinceStartup() - m_LastTaskHysteresisCheckTime <=
        DownloaderDef::TASK_HYSTERESIS_CHECK_INTERVAL) {
      return m_lastCalculationSpeed;
    }
    engine::Console::Warning("网络迟滞,正在重试");
    RestartAllDownloads();
  }
  m_LastTaskHysteresisCheckTime = engine::Time::realtimeSinceStartup();
  return m_lastCalculationSpeed;
}

void TzDownloader::ManualNoticeDownloadUpdate(TzDownloadHandlerScript& handler) {
  auto it = m_Dict_Downloading_Requests.find(handler.m_DownloadSerialId);
  if (it == m_Dict_Downloading_Requests.end() || OnDownloadUpdate.Empty()) return;
  DownloadArgs& args = handler.args();
  args.m_DownloadBytes = handler.reported_bytes;
  try {
    OnDownloadUpdate.Invoke(&args);
  } catch (...) {
    // An update listener's error must not stop the transfers.
  }
}

void TzDownloader::ManualNoticeDownloadFailure(TzDownloadHandlerScript& handler, const std::string& errMeg) {
  auto it = m_Dict_Downloading_Requests.find(handler.m_DownloadSerialId);
  if (it == m_Dict_Downloading_Requests.end()) return;
  // Keeps the handler alive while its table entry goes, as the reference passed in may depend on
  // it. The removal precedes the event, so a listener can queue the same path again without
  // meeting the old entry.
  HandlerPtr keep = it->second;
  RemoveDownload(handler.m_DownloadSerialId);
  RaiseFailure(keep, errMeg);
}

void TzDownloader::Update() {
  if (!transfers_) return;
  // Passed on each frame, so a limit changed while downloads run takes effect without a new one
  // being queued.
  transfers_->set_channels(ChannelLimit());
  notices_.clear();
  transfers_->TakeNotices(notices_);
  for (const auto& notice : notices_) {
    if (notice.kind == engine::TransferThread::NoticeKind::Started) {
      Started(notice);
    } else {
      Ended(notice);
    }
  }
  notices_.clear();
  VerdictsOfDigests();
  // A listener may add or remove downloads: work on a copy of the ids.
  poll_ids_.clear();
  for (const auto& [id, handler] : m_Dict_Downloading_Requests) poll_ids_.push_back(id);
  for (int32_t id : poll_ids_) {
    auto it = m_Dict_Downloading_Requests.find(id);
    if (it != m_Dict_Downloading_Requests.end()) NoteProgress(*it->second);
  }
}

void TzDownloader::Started(const engine::TransferThread::Notice& notice) {
  const auto id = static_cast<int32_t>(notice.transfer->tag);
  auto it = m_Dict_ReadyDownload_Requests.find(id);
  // The pointer comparison turns away the notice of a transfer that is no longer the one this
  // entry waits for.
  if (it == m_Dict_ReadyDownload_Requests.end() || it->second->m_Request != notice.transfer) return;
  HandlerPtr handler = it->second;
  // The download is still in the ready table during its start event, so RemoveDownload works from
  // the listener. The iterator is not used after this for the same reason.
  RaiseStart(*handler);
  // A start listener may have removed it (or everything).
  if (m_Dict_ReadyDownload_Requests.erase(id) == 0) return;
  m_Dict_Downloading_Requests.emplace(id, std::move(handler));
}

void TzDownloader::Ended(const engine::TransferThread::Notice& notice) {
  const auto id = static_cast<int32_t>(notice.transfer->tag);
  auto it = m_Dict_Downloading_Requests.find(id);
  if (it == m_Dict_Downloading_Requests.end() || it->second->m_Request != notice.transfer) {
    auto gone = std::find_if(cancelled_.begin(), cancelled_.end(),
                             [&](const auto& c) { return c.first == notice.transfer; });
    // Memory downloads are not kept in cancelled_, as they leave no file to clear up.
    if (gone == cancelled_.end()) return;
    // It ended well before the cancel reached it: its file is left unless a
    // live download of the same path took it over.
    if (notice.transfer->result() == engine::HttpResult::Success && !PathInUse(gone->second)) {
      std::error_code ec;
      fs::remove(gone->second + TzDownloadHandlerScript::kPartSuffix, ec);
    }
    cancelled_.erase(gone);
    return;
  }
  HandlerPtr handler = it->second;
  // Counts the last bytes and may raise a final update before the verdict. A listener can remove
  // the download there, hence the second lookup.
  NoteProgress(*handler);
  it = m_Dict_Downloading_Requests.find(id);
  if (it == m_Dict_Downloading_Requests.end() || it->second != handler) return;
  // Leaves the table before the verdict, so that PathInUse in Verdict sees other downloads and not
  // this one.
  m_Dict_Downloading_Requests.erase(it);
  if (handler->m_Request->result() == engine::HttpResult::Success && !handler->DigestReady()) {
    // Its slot is free; the verdict comes once the digest has caught up.
    verifying_.push_back(std::move(handler));
    return;
  }
  Verdict(std::move(handler));
}

void TzDownloader::VerdictsOfDigests() {
  for (std::size_t i = 0; i < verifying_.size();) {
    if (!verifying_[i]->DigestReady()) {
      ++i;
      continue;
    }
    HandlerPtr handler = std::move(verifying_[i]);
    // The index stays as it is, because the next entry has moved into this place.
    verifying_.erase(verifying_.begin() + static_cast<std::ptrdiff_t>(i));
    Verdict(std::move(handler));
  }
}

void TzDownloader::NoteProgress(TzDownloadHandlerScript& handler) {
  if (!handler.m_Request) return;
  const uint64_t received = handler.m_Request->received();
  if (received == handler.reported_bytes) return;
  // Adds just the difference to the speed window: with 4,096 bytes reported and 10,240 received,
  // 6,144 are added.
  m_LastSumBytes += static_cast<float>(received - handler.reported_bytes);
  handler.reported_bytes = received;
  ManualNoticeDownloadUpdate(handler);
}

// An empty failure text stands for success; CommitFile fills it when the file cannot be put in
// place. The request is released before the failure event but after the success event, so success
// listeners can still read a memory download's stream.
void TzDownloader::Verdict(HandlerPtr handler) {
  const engine::BackgroundTransfer& request = *handler->m_Request;
  std::string failure;
  if (request.result() != engine::HttpResult::Success) {
    failure = request.error();
  } else if (handler->m_CheckHashCode && handler->Digest() != handler->m_HashCode) {
    failure = "check hash error:" + handler->m_FullUrl + ":" + handler->Digest() + "," + handler->m_HashCode;
  } else {
    handler->CommitFile(failure);
  }
  if (!failure.empty()) {
    // A failed transfer dropped its own file; a rejected one left it whole.
    if (request.result() == engine::HttpResult::Success && !PathInUse(handler->m_FullSavePath)) handler->DiscardFile();
    handler->ReleaseRequest();
    RaiseFailure(handler, failure);
    return;
  }
  // Counted before the listeners run, so one that asks for GetCurrentSumDownloadLength finds this
  // download included.
  const uint64_t received = request.downloaded_bytes();
  m_sum_download_bytes += received;
  handler->args().m_DownloadBytes = received;
  Succeed(handler);
  handler->ReleaseRequest();
}

void TzDownloader::Succeed(const HandlerPtr& handler) {
  try {
    OnDownloadSuccess.Invoke(&handler->args());
  } catch (const std::exception& e) {
    // Logged and not passed on, so that Verdict still gets to release the request.
    engine::Console::Error("TzDownloader: a success listener of " + handler->m_FullUrl + " failed: " + e.what());
  }
}

void TzDownloader::RaiseStart(TzDownloadHandlerScript& handler) {
  handler.args().m_DownloadBytes = 0;
  try {
    OnDownloadStart.Invoke(&handler.args());
  } catch (const std::exception& e) {
    engine::Console::Error("TzDownloader: a start listener of " + handler.m_FullUrl + " failed: " + e.what());
  }
}

// The arguments live on the stack and hold a raw handler pointer: listeners may use them during
// the call but must not keep them.
void TzDownloader::RaiseFailure(const HandlerPtr& handler, const std::string& message) {
  DownloadFailureArgs args;
  args.m_DownloadSerialId = handler->m_DownloadSerialId;
  args.m_FullSavePath = handler->m_FullSavePath;
  args.m_FullUrl = handler->m_FullUrl;
  args.m_HashMD5 = handler->m_HashCode;
  args.m_Handler = handler.get();
  args.m_errMsg = message;
  try {
    OnDownloadFailure.Invoke(&args);
  } catch (const std::exception& e) {
    engine::Console::Error("TzDownloader: a failure listener of " + handler->m_FullUrl + " failed: " + e.what());
  }
}

void TzDownloader::RegisterType() {
  NOX_COMPONENT(TzDownloader, "TzDownloader", engine::Behaviour);
}
