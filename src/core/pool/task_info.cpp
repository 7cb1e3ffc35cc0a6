/*
 * Builds task snapshots that own their strings, so a record stays readable after its task is
 * recycled.
 */
#include "core/pool/task_info.h"

#include <utility>

namespace GameEngine {

TaskInfo::TaskInfo(std::string downloadPath, std::string downloadUri, int32_t serialId, std::string tag,
                   int32_t priority, std::any userData, TaskStatus status, std::string description)
    : m_IsValid(true),
      m_SerialId(serialId),
      m_Tag(std::move(tag)),
      m_Priority(priority),
      m_UserData(std::move(userData)),
      m_Status(status),
      m_Description(std::move(description)),
      m_downloadPath(std::move(downloadPath)),
      m_downloadUri(std::move(downloadUri)) {}

// The payload is copied as std::any copies it: a stored pointer still leads to the same object.
TaskInfo TaskInfo::Copy() const {
  return TaskInfo(m_downloadPath, m_downloadUri, m_SerialId, m_Tag, m_Priority, m_UserData, m_Status, m_Description);
}

}  // namespace GameEngine
