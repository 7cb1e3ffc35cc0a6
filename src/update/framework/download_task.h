// One queued download: where the bytes go, where they come from, and the
// manager's flush size and silence limit at the time it was added.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "core/pool/task_base.h"

namespace GameEngine {

enum class DownloadTaskStatus : uint8_t { Todo = 0, Doing = 1, Done = 2, Error = 3 };

class DownloadTask : public TaskBase {
 public:
  // A task from the reference pool; serial ids count from 1.
  static std::unique_ptr<DownloadTask> Create(std::string downloadPath, std::string downloadUri, std::string tag,
                                              int32_t priority, int32_t flushSize, float timeout, std::any userData);

  DownloadTaskStatus Status() const { return m_Status; }
  void set_Status(DownloadTaskStatus status) { m_Status = status; }
  const std::string& DownloadPath() const { return m_DownloadPath; }
  const std::string& DownloadUri() const { return m_DownloadUri; }
  int32_t FlushSize() const { return m_FlushSize; }
  float Timeout() const { return m_Timeout; }

  std::string Description() const override { return m_DownloadPath; }
  void Clear() override;

 private:
  static inline int32_t s_Serial = 0;

  DownloadTaskStatus m_Status = DownloadTaskStatus::Todo;
  std::string m_DownloadPath;
  std::string m_DownloadUri;
  int32_t m_FlushSize = 0;
  float m_Timeout = 0.0f;
};

}  // namespace GameEngine
