#include "update/download/tz_downloader.h"

#include <exception>
#include <filesystem>

#include "platform/console/console.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/thread_pool.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/text/format.h"

namespace fs = std::filesystem;

namespace {

engine::Handle<TzDownloader> g_instance;

// Hands each chunk to the download's stream, in arrival order, on the thread
// that polls the request. A chunk the stream cannot take stops the transfer,
// which then ends as a data processing error carrying the write error.
class ReceiveSink final : public engine::DownloadHandler {
 public:
  explicit ReceiveSink(TzDownloadHandlerScript* handler) : handler_(handler) {}
  bool ReceiveData(std::span<const std::byte> chunk) override {
    const engine::ByteView bytes(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
    if (!handler_->Write(bytes, error_)) return false;
    handler_->has_news = true;
    handler_->m_Owner->NoteReceived(chunk.size());
    return true;
  }
  std::string Error() const override { return error_; }

 private:
  TzDownloadHandlerScript* handler_;
  std::string error_;
};

std::string Describe(const std::exception& e) { return std::string("exception: ") + e.what(); }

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
  const std::size_t reserve = buffSize > 0 ? static_cast<std::size_t>(buffSize) : 0;
  return Queue(std::make_shared<TzDownloadHandlerScript>(this, fullUrl, hashCode, "", checkHashCode, reserve), false);
}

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
  const int32_t id = handler->m_DownloadSerialId;
  m_Dict_ReadyDownload_Requests.emplace(id, std::move(handler));
  return id;
}

bool TzDownloader::RemoveDownload(int32_t serialId) {
  if (auto it = m_Dict_ReadyDownload_Requests.find(serialId); it != m_Dict_ReadyDownload_Requests.end()) {
    m_Dict_ReadyDownload_Requests.erase(it);
    return true;
  }
  auto it = m_Dict_Downloading_Requests.find(serialId);
  if (it == m_Dict_Downloading_Requests.end()) return false;
  HandlerPtr handler = std::move(it->second);
  m_Dict_Downloading_Requests.erase(it);
  handler->ReleaseRequest();
  handler->DiscardFile();
  return true;
}

int32_t TzDownloader::RemoveAllDownloads() {
  int32_t removed = 0;
  poll_ids_.clear();
  for (const auto& [id, handler] : m_Dict_Downloading_Requests) poll_ids_.push_back(id);
  for (int32_t id : poll_ids_) removed += RemoveDownload(id) ? 1 : 0;
  poll_ids_.clear();
  for (const auto& [id, handler] : m_Dict_ReadyDownload_Requests) poll_ids_.push_back(id);
  for (int32_t id : poll_ids_) removed += RemoveDownload(id) ? 1 : 0;
  return removed;
}

int32_t TzDownloader::RestartAllDownloads() {
  std::vector<HandlerPtr> running;
  for (const auto& [id, handler] : m_Dict_Downloading_Requests) running.push_back(handler);
  for (const HandlerPtr& old : running) {
    const int64_t length = old->isDownloadMemory() ? old->StreamLength() : 0;
    RemoveDownload(old->m_DownloadSerialId);
    if (old->isDownloadFile()) {
      AddDownload(old->m_FullSavePath, old->m_FullUrl, old->m_HashCode, old->m_CheckHashCode);
    } else {
      AddDownload(static_cast<int32_t>(length), old->m_FullUrl, old->m_HashCode, old->m_CheckHashCode);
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

float TzDownloader::GetCurrentDownloadSpeed() {
  const float now = engine::Time::realtimeSinceStartup();
  if (now - m_lastCalculationSpeedTime > DownloaderDef::STATISTICS_DOWNLOAD_SPEED_INTERVAL) {
    m_lastCalculationSpeed = m_LastSumBytes / (now - m_lastCalculationSpeedTime);
    m_lastCalculationSpeedTime = engine::Time::realtimeSinceStartup();
    m_LastSumBytes = 0;
  }
  if (!m_Dict_Downloading_Requests.empty() &&
      m_lastCalculationSpeed < static_cast<float>(DownloaderDef::TASK_HYSTERESIS_CHECK_BYTES)) {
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
  args.m_DownloadBytes = handler.m_Request ? handler.m_Request->downloaded_bytes() : 0;
  try {
    OnDownloadUpdate.Invoke(&args);
  } catch (...) {
    // An update listener's error must not stop the transfers.
  }
}

void TzDownloader::ManualNoticeDownloadFailure(TzDownloadHandlerScript& handler, const std::string& errMeg) {
  auto it = m_Dict_Downloading_Requests.find(handler.m_DownloadSerialId);
  if (it == m_Dict_Downloading_Requests.end()) return;
  HandlerPtr keep = it->second;
  RemoveDownload(handler.m_DownloadSerialId);
  RaiseFailure(keep, errMeg);
}

void TzDownloader::Update() {
  if (m_Dict_ReadyDownload_Requests.empty() && m_Dict_Downloading_Requests.empty()) return;
  Poll();
  Launch();
}

void TzDownloader::Poll() {
  poll_ids_.clear();
  for (const auto& [id, handler] : m_Dict_Downloading_Requests) poll_ids_.push_back(id);
  for (std::size_t i = 0; i < poll_ids_.size(); ++i) {
    auto it = m_Dict_Downloading_Requests.find(poll_ids_[i]);
    if (it == m_Dict_Downloading_Requests.end()) continue;
    HandlerPtr handler = it->second;
    engine::HttpRequest* request = handler->m_Request.get();
    if (!request) continue;
    if (!request->is_done()) {
      if (handler->has_news) {
        handler->has_news = false;
        ManualNoticeDownloadUpdate(*handler);
      }
      continue;
    }
    if (handler->has_news) {
      handler->has_news = false;
      ManualNoticeDownloadUpdate(*handler);
      if (!m_Dict_Downloading_Requests.contains(poll_ids_[i])) continue;
    }
    switch (request->result()) {
      case engine::HttpResult::Success:
        if (handler->m_CheckHashCode) {
          m_Dict_Downloading_Requests.erase(it);
          StartVerify(std::move(handler));
        } else {
          std::string error;
          if (!handler->CommitFile(error)) {
            RemoveDownload(handler->m_DownloadSerialId);
            RaiseFailure(handler, error);
            break;
          }
          m_sum_download_bytes += request->downloaded_bytes();
          handler->args().m_DownloadBytes = request->downloaded_bytes();
          m_Dict_Downloading_Requests.erase(it);
          Succeed(handler);
          handler->ReleaseRequest();
        }
        break;
      case engine::HttpResult::ConnectionError:
      case engine::HttpResult::ProtocolError:
      case engine::HttpResult::DataProcessingError: {
        const std::string error = request->error();
        RemoveDownload(handler->m_DownloadSerialId);
        RaiseFailure(handler, error);
        break;
      }
      case engine::HttpResult::InProgress:
        break;
    }
  }
}

void TzDownloader::Launch() {
  while (!m_Dict_ReadyDownload_Requests.empty() &&
         static_cast<int32_t>(m_Dict_Downloading_Requests.size()) < DownloaderDef::MAX_CHANNEL_COUNT_LIMIT) {
    HandlerPtr handler = m_Dict_ReadyDownload_Requests.begin()->second;
    RaiseStart(*handler);
    // A start listener may have removed it (or everything).
    if (m_Dict_ReadyDownload_Requests.erase(handler->m_DownloadSerialId) == 0) continue;
    std::string error;
    if (!handler->OpenStream(error)) {
      handler->DiscardFile();
      RaiseFailure(handler, error);
      continue;
    }
    handler->m_Request = engine::HttpRequest::Get(handler->m_FullUrl);
    handler->m_Request->set_download_handler(std::make_unique<ReceiveSink>(handler.get()));
    handler->m_Request->SendWebRequest();
    m_Dict_Downloading_Requests.emplace(handler->m_DownloadSerialId, std::move(handler));
  }
}

void TzDownloader::StartVerify(HandlerPtr handler) {
  handler->Close();
  ++verifying_;
  engine::Handle<TzDownloader> self(this);
  engine::ThreadPool::Shared().Post([self, handler] {
    std::string computed;
    std::string error;
    try {
      computed = handler->isDownloadFile() ? DownloaderDef::GetMD5HashFromFile(handler->PartPath())
                                           : DownloaderDef::GetMD5HashFromBytes(handler->memory());
    } catch (const std::exception& e) {
      error = Describe(e);
    }
    engine::MainThreadDispatcher::Post([self, handler, computed, error] {
      if (TzDownloader* owner = self.Get()) owner->Verdict(handler, computed, error);
    });
  });
}

void TzDownloader::Verdict(const HandlerPtr& handler, const std::string& computed, const std::string& error) {
  --verifying_;
  const uint64_t received = handler->m_Request ? handler->m_Request->downloaded_bytes() : 0;
  handler->args().m_DownloadBytes = received;
  std::string failure = error;
  if (failure.empty() && computed != handler->m_HashCode) {
    failure = "check hash error:" + handler->m_FullUrl + ":" + computed + "," + handler->m_HashCode;
  }
  if (failure.empty()) handler->CommitFile(failure);
  if (!failure.empty()) {
    handler->ReleaseRequest();
    handler->DiscardFile();
    RaiseFailure(handler, failure);
    return;
  }
  m_sum_download_bytes += received;
  Succeed(handler);
  handler->ReleaseRequest();
}

void TzDownloader::Succeed(const HandlerPtr& handler) {
  try {
    OnDownloadSuccess.Invoke(&handler->args());
  } catch (const std::exception& e) {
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
