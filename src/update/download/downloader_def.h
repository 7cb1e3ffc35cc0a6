// The parallel downloader's tunables, its MD5 and folder helpers and the
// records its four events carry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/codec/bytes.h"
#include "platform/object/object.h"

class TzDownloadHandlerScript;

class DownloaderDef {
 public:
  static inline int32_t MAX_CHANNEL_COUNT_LIMIT = 120;
  static inline float STATISTICS_DOWNLOAD_SPEED_INTERVAL = 1.0f;
  static inline float TASK_HYSTERESIS_CHECK_INTERVAL = 5.0f;
  static inline int32_t TASK_HYSTERESIS_CHECK_BYTES = 10240;
  // Every transfer: seconds to connect, seconds without a byte before it
  // fails, and how often the watchdog may restart one download before it
  // fails it instead.
  static inline int32_t TRANSFER_CONNECT_TIMEOUT = 10;
  static inline int32_t TRANSFER_IDLE_TIMEOUT = 20;
  static inline int32_t MAX_RESTART_COUNT = 2;

  // Makes every folder along `filefullpath`, its last part included; answers
  // the last folder made, none when a file is there or nothing was made.
  static std::optional<std::filesystem::path> createFolders(const std::string& filefullpath);
  // 32 lower-case hex digits; throws std::runtime_error when the file cannot be read.
  static std::string GetMD5HashFromFile(const std::string& fileName);
  static std::string GetMD5HashFromBytes(engine::ByteView bytes);

  // Back to the defaults (tests).
  static void ResetLimits();
};

// The argument of the start, update and success events. One record lives with
// each download and is reused for its update events.
class DownloadArgs : public engine::Object {
 public:
  int32_t m_DownloadSerialId = 0;
  std::string m_FullSavePath;
  std::string m_FullUrl;
  std::string m_HashMD5;
  uint64_t m_DownloadBytes = 0;
  TzDownloadHandlerScript* m_Handler = nullptr;

  int64_t getLength() const;
  engine::Bytes downloadBytes() const;
};

class DownloadFailureArgs : public DownloadArgs {
 public:
  std::string m_errMsg;
};
