/*
 * Fills, copies and clears the pooled records that describe a download, and derives their event
 * ids. Create takes a record from the pool and sets its fields, either from a task or from another
 * record. Clear empties them again, each derived class handling its own field after the base.
 */
#include "update/framework/download_event_args.h"

#include <functional>
#include <string_view>

#include "update/framework/download_task.h"

namespace GameEngine {

void RegisterDownloadEventArgs() {
  NOX_REFERENCE(DownloadStartEventArgs, "GameEngine.DownloadStartEventArgs");
  NOX_REFERENCE(DownloadUpdateEventArgs, "GameEngine.DownloadUpdateEventArgs");
  NOX_REFERENCE(DownloadSuccessEventArgs, "GameEngine.DownloadSuccessEventArgs");
  NOX_REFERENCE(DownloadFailureEventArgs, "GameEngine.DownloadFailureEventArgs");
}

int32_t DownloadEventId(const char* name) {
  // The hash is cut to 32 bits. The standard promises equal results only within one run, so an id
  // must not be stored or sent elsewhere.
  return static_cast<int32_t>(std::hash<std::string_view>{}(name));
}

// Everything is copied, so the record stays readable after the task is gone.
void DownloadEventArgs::Fill(const DownloadTask& task) {
  m_SerialId = task.SerialId();
  m_DownloadPath = task.DownloadPath();
  m_DownloadUri = task.DownloadUri();
  m_UserData = task.UserData();
}

void DownloadEventArgs::CopyFrom(const DownloadEventArgs& other) {
  m_SerialId = other.m_SerialId;
  m_DownloadPath = other.m_DownloadPath;
  m_DownloadUri = other.m_DownloadUri;
  m_UserData = other.m_UserData;
}

void DownloadEventArgs::Clear() {
  m_SerialId = 0;
  m_DownloadPath.clear();
  m_DownloadUri.clear();
  // Dropping the value here keeps an idle record from holding the caller's data alive.
  m_UserData.reset();
}

int32_t DownloadFailureEventArgs::EventId() {
  static const int32_t id = DownloadEventId(kName);
  return id;
}

std::unique_ptr<DownloadFailureEventArgs> DownloadFailureEventArgs::Create(const DownloadTask& task,
                                                                           std::string errorMessage) {
  std::unique_ptr<DownloadFailureEventArgs> e = ReferencePool::Acquire<DownloadFailureEventArgs>();
  e->Fill(task);
  e->m_ErrorMessage = std::move(errorMessage);
  return e;
}

std::unique_ptr<DownloadFailureEventArgs> DownloadFailureEventArgs::Create(const DownloadFailureEventArgs& other) {
  std::unique_ptr<DownloadFailureEventArgs> e = ReferencePool::Acquire<DownloadFailureEventArgs>();
  e->CopyFrom(other);
  e->m_ErrorMessage = other.m_ErrorMessage;
  return e;
}

void DownloadFailureEventArgs::Clear() {
  DownloadEventArgs::Clear();
  m_ErrorMessage.clear();
}

}  // namespace GameEngine
