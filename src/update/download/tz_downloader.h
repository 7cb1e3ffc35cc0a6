// The parallel downloader on the persistent "TzDownloader" object. The first
// one to wake is the process-wide downloader; a later one removes itself (its
// empty object stays).
//
// Downloads wait in the ready table, transfer in the running table (at most
// DownloaderDef::MAX_CHANNEL_COUNT_LIMIT at once) and end with exactly one
// success or failure event, unless they are removed or restarted first. The
// transfers themselves run on the downloader's transfer thread from the moment
// they are added: it starts them as channels come free, writes their bodies
// and digests them when a check is wanted (a small body on the thread itself,
// a big one on a digest strand of the thread pool meanwhile), at network
// speed whatever the frame rate. A download whose digest
// has not caught up when its transfer ends leaves the running table (its
// channel is free) and gets its verdict in a later frame. Tables, counters
// and events are touched on the main thread only: once a frame the
// downloader takes the thread's notices and raises, in order, the
// start events of the downloads that began, then for each running download an
// update event when it received data since the last frame and its success or
// failure when it ended (the digest compared and the file moved into place
// there).
//
// Every transfer gives up after DownloaderDef::TRANSFER_CONNECT_TIMEOUT
// seconds without a connection or TRANSFER_IDLE_TIMEOUT seconds without a
// byte; the watchdog restarts a download at most MAX_RESTART_COUNT times and
// then fails it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/lua/multicast.h"
#include "platform/net/transfer_thread.h"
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

  ~TzDownloader() override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  int32_t Queue(HandlerPtr handler, bool makeFolder);
  engine::TransferThread& Transfers();
  void Cancel(const HandlerPtr& handler);
  void Started(const engine::TransferThread::Notice& notice);
  void Ended(const engine::TransferThread::Notice& notice);
  void Verdict(HandlerPtr handler);
  void VerdictsOfDigests();
  // Raises an update event when the download received data since the last one.
  void NoteProgress(TzDownloadHandlerScript& handler);
  void Succeed(const HandlerPtr& handler);
  void RaiseFailure(const HandlerPtr& handler, const std::string& message);
  void RaiseStart(TzDownloadHandlerScript& handler);
  bool PathInUse(const std::string& savePath) const;

  std::unique_ptr<engine::TransferThread> transfers_;
  std::vector<engine::TransferThread::Notice> notices_;
  std::vector<int32_t> poll_ids_;
  // Ended downloads whose digest is still being made (out of both tables).
  std::vector<HandlerPtr> verifying_;
  // Cancelled file transfers whose end notice has not come yet, with their
  // save path: one that ended well before the cancel reached it left its file.
  std::vector<std::pair<std::shared_ptr<engine::BackgroundTransfer>, std::string>> cancelled_;
};
