/*
 * Create takes a pooled object, gives it the next serial and fills in its fields; Clear puts those
 * fields back to their defaults, so that a reused task carries nothing over from the download
 * before.
 */
#include "update/framework/download_task.h"

#include "core/pool/reference_pool.h"

namespace GameEngine {

std::unique_ptr<DownloadTask> DownloadTask::Create(std::string downloadPath, std::string downloadUri, std::string tag,
                                                   int32_t priority, int32_t flushSize, float timeout,
                                                   std::any userData) {
  std::unique_ptr<DownloadTask> task = ReferencePool::Acquire<DownloadTask>();
  task->Initialize(++s_Serial, std::move(tag), priority, std::move(userData));
  task->m_DownloadPath = std::move(downloadPath);
  task->m_DownloadUri = std::move(downloadUri);
  task->m_FlushSize = flushSize;
  task->m_Timeout = timeout;
  return task;
}

void DownloadTask::Clear() {
  // The base class resets the part that Initialize filled in.
  TaskBase::Clear();
  m_Status = DownloadTaskStatus::Todo;
  m_DownloadPath.clear();
  m_DownloadUri.clear();
  m_FlushSize = 0;
  m_Timeout = 0.0f;
}

}  // namespace GameEngine
