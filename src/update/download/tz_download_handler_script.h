// One download of the parallel downloader: what to fetch, where it goes, the
// digest it must have, and its stream. The transfer runs on the downloader's
// transfer thread, which writes the body as it arrives and, when a check is
// asked for, digests it (a big body on a digest strand of the thread pool
// meanwhile). A file download streams into a file beside its target (save
// path + ".part") that replaces the target only once the transfer (and, when
// asked, the digest) came out right, so a good file is never left
// half-overwritten; the replacing rename is made on the main thread. A memory
// download keeps a growable buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/codec/bytes.h"
#include "platform/net/transfer_thread.h"
#include "platform/object/object.h"
#include "update/download/downloader_def.h"

class TzDownloader;
class DownloadSink;

class TzDownloadHandlerScript : public engine::Object {
 public:
  static inline int32_t START_DOWNLOAD_SERIALID = 1;
  static constexpr const char* kPartSuffix = ".part";

  TzDownloadHandlerScript(TzDownloader* owner, std::string fullUrl, std::string hashCode, std::string fullSavePath,
                          bool checkHashCode, std::size_t bufferSize);
  ~TzDownloadHandlerScript() override;

  int32_t m_DownloadSerialId = 0;
  std::shared_ptr<engine::BackgroundTransfer> m_Request;
  TzDownloader* m_Owner = nullptr;
  std::string m_FullUrl;
  std::string m_HashCode;
  std::string m_FullSavePath;
  bool m_CheckHashCode = false;

  bool isDownloadFile() const { return !m_FullSavePath.empty(); }
  bool isDownloadMemory() const { return m_FullSavePath.empty(); }
  std::string PartPath() const { return m_FullSavePath + kPartSuffix; }

  // Makes the request (GET of the URL into this download's stream).
  void MakeRequest(const engine::TransferOptions& limits);
  // The MD5 of the body, 32 lower-case hex digits, once the transfer ended
  // well, a check was asked for and DigestReady().
  std::string Digest() const;
  // The digest has caught up with the ended transfer (true without a check).
  bool DigestReady() const;
  // Replaces the target with the finished file; false with `error` set.
  bool CommitFile(std::string& error);
  // Drops the unfinished file beside the target.
  void DiscardFile();
  // Lets go of the request; the downloader has cancelled a running transfer.
  void ReleaseRequest();

  int64_t StreamLength() const;
  engine::Bytes StreamBytes() const;

  // Bytes received when the last update event was raised.
  uint64_t reported_bytes = 0;
  // Times the watchdog restarted this download (carried over to the new one).
  int32_t restarts = 0;
  DownloadArgs& args() { return *args_; }

 private:
  std::size_t reserve_;
  std::shared_ptr<DownloadSink> sink_;
  std::unique_ptr<DownloadArgs> args_;
};
