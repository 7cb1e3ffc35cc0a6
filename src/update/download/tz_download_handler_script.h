// One download of the parallel downloader: what to fetch, where it goes, the
// digest it must have, and its stream. A file download streams into a file
// beside its target (save path + ".part") that replaces the target only once
// the transfer (and, when asked, the digest) came out right, so a good file
// is never left half-overwritten. A memory download keeps a growable buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/codec/bytes.h"
#include "platform/net/http_request.h"
#include "platform/object/object.h"
#include "update/download/downloader_def.h"

class TzDownloader;

class TzDownloadHandlerScript : public engine::Object {
 public:
  static inline int32_t START_DOWNLOAD_SERIALID = 1;
  static constexpr const char* kPartSuffix = ".part";

  TzDownloadHandlerScript(TzDownloader* owner, std::string fullUrl, std::string hashCode, std::string fullSavePath,
                          bool checkHashCode, std::size_t bufferSize);
  ~TzDownloadHandlerScript() override;

  int32_t m_DownloadSerialId = 0;
  std::unique_ptr<engine::HttpRequest> m_Request;
  TzDownloader* m_Owner = nullptr;
  std::string m_FullUrl;
  std::string m_HashCode;
  std::string m_FullSavePath;
  bool m_CheckHashCode = false;

  bool isDownloadFile() const { return !m_FullSavePath.empty(); }
  bool isDownloadMemory() const { return m_FullSavePath.empty(); }
  std::string PartPath() const { return m_FullSavePath + kPartSuffix; }

  // Creates or truncates the file beside the target; false with `error` set.
  bool OpenStream(std::string& error);
  // Ends writing (a file download's file is flushed and closed).
  bool Close();
  // Appends a chunk; false with `error` set when the stream cannot take it.
  bool Write(engine::ByteView chunk, std::string& error);
  // Replaces the target with the finished file; false with `error` set.
  bool CommitFile(std::string& error);
  // Drops the unfinished file beside the target.
  void DiscardFile();
  // Lets go of the request (aborting a running transfer).
  void ReleaseRequest();

  int64_t StreamLength() const;
  engine::Bytes StreamBytes() const;
  const engine::Bytes& memory() const { return memory_; }

  // Received since the last update event; reset by the downloader.
  bool has_news = false;
  DownloadArgs& args() { return *args_; }

 private:
  std::FILE* file_ = nullptr;
  int64_t file_length_ = 0;
  engine::Bytes memory_;
  std::unique_ptr<DownloadArgs> args_;
};
