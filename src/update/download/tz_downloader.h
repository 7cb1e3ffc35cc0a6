// The parallel downloader on the persistent "TzDownloader" object. The first
// one to wake is the process-wide downloader; a later one removes itself (its
// empty object stays).
//
// Downloads wait in the ready table, transfer in the running table (at most
// DownloaderDef::MAX_CHANNEL_COUNT_LIMIT at once) and end with exactly one
// success or failure event, unless they are removed or restarted first. A
// finished download whose digest is to be checked leaves the running table at
// once (its slot is free) and is hashed on the thread pool; the verdict comes
// back through the main-thread dispatcher. Tables, counters and events are
// touched on the main thread only.
//
// Update events are raised once a frame for each running download that
// received data since the previous frame, not once per network chunk: a
// listener may then remove downloads without pulling a transfer from under
// the HTTP layer's own callback.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/lua/multicast.h"
#include "platform/object/behaviour.h"
#include "update/download/downloader_def.h"
#include "update/download/tz_download_handler_script.h"

class TzDownloader : public engine::Behaviour {
 public:
  using HandlerPtr = std::shared_ptr<TzDownloadHandlerScript>;

  // Makes the type known by name (templates, scenes); start-up calls it.
  static void RegisterType();
  static TzDownloader* Instance();

  int32_t AddDownload(const std::string& fullSavePath, const std::string& fullUrl, const std::string& hashCode,
                      bool checkHashCode);
  int32_t AddDownload(int32_t buffSize, const std::string& fullUrl, const std::string& hashCode, bool checkHashCode);
  bool RemoveDownload(int32_t serialId);
  int32_t RemoveAllDownloads();
  int32_t RestartAllDownloads();
  void Reset();
  float GetCurrentDownloadSpeed();
  int32_t GetCurrentDownloadingTaskCount() const { return static_cast<int32_t>(m_Dict_Downloading_Requests.size()); }
  int32_t GetCurrentWaitingTaskCount() const { return static_cast<int32_t>(m_Dict_ReadyDownload_Requests.size()); }
  uint64_t GetCurrentSumDownloadLength() const { return m_sum_download_bytes; }
  // Downloads hashed off the main thread whose verdict has not come back yet.
  int32_t verifying_count() const { return verifying_; }

  void ManualNoticeDownloadUpdate(TzDownloadHandlerScript& handler);
  void ManualNoticeDownloadFailure(TzDownloadHandlerScript& handler, const std::string& errMeg);

  std::map<int32_t, HandlerPtr> m_Dict_ReadyDownload_Requests;
  std::map<int32_t, HandlerPtr> m_Dict_Downloading_Requests;
  uint64_t m_sum_download_bytes = 0;
  float m_lastCalculationSpeedTime = 0;
  float m_lastCalculationSpeed = 0;
  float m_LastSumBytes = 0;
  float m_LastTaskHysteresisCheckTime = 0;

  engine::Multicast<DownloadArgs*> OnDownloadStart;
  engine::Multicast<DownloadArgs*> OnDownloadUpdate;
  engine::Multicast<DownloadArgs*> OnDownloadSuccess;
  engine::Multicast<DownloadFailureArgs*> OnDownloadFailure;

  // Chunk accounting of a running download (called by its receive sink).
  void NoteReceived(std::size_t bytes) { m_LastSumBytes += static_cast<float>(bytes); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  int32_t Queue(HandlerPtr handler, bool makeFolder);
  void Poll();
  void Launch();
  void StartVerify(HandlerPtr handler);
  void Verdict(const HandlerPtr& handler, const std::string& computed, const std::string& error);
  void Succeed(const HandlerPtr& handler);
  void RaiseFailure(const HandlerPtr& handler, const std::string& message);
  void RaiseStart(TzDownloadHandlerScript& handler);

  std::vector<int32_t> poll_ids_;
  int32_t verifying_ = 0;
};
