// A snapshot of one task of a task pool. A default record is not valid; a
// record made by the constructor (or Copy) always is.
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "core/pool/task_status.h"

namespace GameEngine {

class TaskInfo {
 public:
  TaskInfo() = default;
  TaskInfo(std::string downloadPath, std::string downloadUri, int32_t serialId, std::string tag, int32_t priority,
           std::any userData, TaskStatus status, std::string description);

  bool IsValid() const { return m_IsValid; }
  int32_t SerialId() const { return m_SerialId; }
  const std::string& Tag() const { return m_Tag; }
  int32_t Priority() const { return m_Priority; }
  const std::any& UserData() const { return m_UserData; }
  TaskStatus Status() const { return m_Status; }
  const std::string& Description() const { return m_Description; }
  const std::string& DownloadPath() const { return m_downloadPath; }
  const std::string& DownloadUri() const { return m_downloadUri; }

  TaskInfo Copy() const;

 private:
  bool m_IsValid = false;
  int32_t m_SerialId = 0;
  std::string m_Tag;
  int32_t m_Priority = 0;
  std::any m_UserData;
  TaskStatus m_Status = TaskStatus::Todo;
  std::string m_Description;
  std::string m_downloadPath;
  std::string m_downloadUri;
};

}  // namespace GameEngine
