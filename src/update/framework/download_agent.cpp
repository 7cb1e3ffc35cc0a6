/*
 * Turns the helper's events into file writes, byte counts and a task status. Start opens the
 * target file and hands the URI to the helper; after that the work arrives through the handlers,
 * while Update only watches for a lost helper or a timeout. A task ends in OnComplete or in Fail,
 * which both reset the helper, close the file, set the status, call back and mark the task done
 * last. Initialize must run before Start, or no helper event reaches the agent. m_Task stays set
 * until Reset.
 */
#include "update/framework/download_agent.h"

#include <filesystem>
#include <system_error>

#include "core/collections/game_engine_exception.h"
#include "core/web/download_target.h"
#include "platform/console/console.h"

namespace GameEngine {

namespace fs = std::filesystem;

DownloadAgent::DownloadAgent(DownloadAgentHelperBase* helper) : m_Helper(helper), m_HelperRef(helper) {
  if (!helper) throw GameEngineException("Download agent helper is invalid.");
}

// Shutdown may already have run: Dispose returns early the second time, and removing a handler
// that is not in the list does nothing.
DownloadAgent::~DownloadAgent() { Shutdown(); }

// Handlers are built afresh on each call, and Remove still finds the earlier ones because they
// compare by what they call. Add does not look for duplicates, so pair each Initialize with one
// Shutdown; two sets of handlers would write every block twice.
void DownloadAgent::Hook(bool on) {
  DownloadAgentHelperBase* helper = m_HelperRef.Get();
  if (!helper) return;
  auto bytes = EventHandler<DownloadAgentHelperUpdateBytesEventArgs>::Of<&DownloadAgent::OnBytes>(this);
  auto length = EventHandler<DownloadAgentHelperUpdateLengthEventArgs>::Of<&DownloadAgent::OnLength>(this);
  auto complete = EventHandler<DownloadAgentHelperCompleteEventArgs>::Of<&DownloadAgent::OnComplete>(this);
  auto error = EventHandler<DownloadAgentHelperErrorEventArgs>::Of<&DownloadAgent::OnError>(this);
  if (on) {
    helper->DownloadAgentHelperUpdateBytes.Add(bytes);
    helper->DownloadAgentHelperUpdateLength.Add(length);
    helper->DownloadAgentHelperComplete.Add(complete);
    helper->DownloadAgentHelperError.Add(error);
  } else {
    helper->DownloadAgentHelperUpdateBytes.Remove(bytes);
    helper->DownloadAgentHelperUpdateLength.Remove(length);
    helper->DownloadAgentHelperComplete.Remove(complete);
    helper->DownloadAgentHelperError.Remove(error);
  }
}

void DownloadAgent::Initialize() { Hook(true); }

void DownloadAgent::Update(float, float realElapseSeconds) {
  if (!m_Task || m_Task->Status() != DownloadTaskStatus::Doing) return;
  // A destroyed helper can raise nothing more, so the task fails now instead of waiting for its
  // timeout.
  if (!m_HelperRef) {
    Fail(false, "Download agent helper is invalid.");
    return;
  }
  // OnBytes and OnLength set this back to zero. With a timeout of 30, a ten-minute download passes
  // as long as no gap between events reaches 30 seconds.
  m_WaitTime += realElapseSeconds;
  if (m_WaitTime >= m_Task->Timeout()) Fail(false, "Timeout");
}

void DownloadAgent::Shutdown() {
  Dispose();
  Hook(false);
}

StartTaskStatus DownloadAgent::Start(DownloadTask* task) {
  if (!task) throw GameEngineException("Task is invalid.");
  m_Task = task;
  m_Task->set_Status(DownloadTaskStatus::Doing);
  DownloadAgentHelperBase* helper = m_HelperRef.Get();
  std::optional<fs::path> target = ResolveDownloadTarget(task->DownloadPath());
  std::string why;
  if (!helper) {
    why = "Download agent helper is invalid.";
  } else if (!target) {
    why = "Download path '" + task->DownloadPath() + "' is outside the app's data folders.";
  } else {
    std::error_code ec;
    // Any earlier file goes first, so a download starts from byte zero. Errors in ec are not read;
    // a folder that could not be made shows up when the open fails.
    fs::remove(*target, ec);
    if (target->has_parent_path()) fs::create_directories(target->parent_path(), ec);
    m_FileStream.open(*target, std::ios::binary | std::ios::trunc);
    if (!m_FileStream) why = "Can not create file '" + target->string() + "': " + std::generic_category().message(errno);
  }
  if (!why.empty()) {
    engine::Console::Error("Download of '" + task->DownloadUri() + "' failed to start: " + why);
    Fail(false, why);
    return StartTaskStatus::UnknownError;
  }
  m_FilePath = target->string();
  // The counters must be ready before Download is called, since the handlers add to them.
  // m_StartLength is zero here, so CurrentLength equals m_DownloadedLength.
  m_StartLength = m_SavedLength = m_DownloadedLength = 0;
  m_WaitFlushSize = 0;
  m_WaitTime = 0.0f;
  if (DownloadAgentStart) DownloadAgentStart(*this);
  helper->Download(task->DownloadUri(), task->UserData());
  return StartTaskStatus::CanResume;
}

void DownloadAgent::OnBytes(engine::Object*, DownloadAgentHelperUpdateBytesEventArgs& e) {
  if (!m_Task) return;
  m_WaitTime = 0.0f;
  const std::span<const std::byte> bytes = e.GetBytes();
  // Create logs a bad range but still delivers it, so the range is checked again before the
  // pointer is used. For a 4096-byte span, offset 0 with length 4096 passes, while offset 1 gives
  // 4097 and the block is dropped.
  if (e.Offset() < 0 || e.Length() <= 0 || static_cast<size_t>(e.Offset()) + e.Length() > bytes.size()) return;
  m_FileStream.write(reinterpret_cast<const char*>(bytes.data() + e.Offset()), e.Length());
  if (!m_FileStream) {
    Fail(false, "Can not write file '" + m_FilePath + "'.");
    return;
  }
  m_WaitFlushSize += e.Length();
  m_SavedLength += e.Length();
  // The count restarts at zero and carries nothing over: with a FlushSize of 1000 and blocks of
  // 400, the third block brings it to 1200 and flushes.
  if (m_WaitFlushSize >= m_Task->FlushSize()) {
    m_FileStream.flush();
    m_WaitFlushSize = 0;
  }
}

void DownloadAgent::OnLength(engine::Object*, DownloadAgentHelperUpdateLengthEventArgs& e) {
  if (!m_Task) return;
  m_WaitTime = 0.0f;
  m_DownloadedLength += e.DeltaLength();
  if (DownloadAgentUpdate) DownloadAgentUpdate(*this, e.DeltaLength());
}

void DownloadAgent::OnComplete(engine::Object*, DownloadAgentHelperCompleteEventArgs& e) {
  if (!m_Task) return;
  m_WaitTime = 0.0f;
  // The helper's final total replaces the sum of the deltas, then is compared with the bytes
  // really written.
  m_DownloadedLength = e.Length();
  if (m_SavedLength != CurrentLength()) {
    engine::Console::Warning("Internal download error.  m_SavedLength " + std::to_string(m_SavedLength) +
                             "   CurrentLength " + std::to_string(CurrentLength()) + "   m_DownloadedLength  " +
                             std::to_string(m_DownloadedLength));
  }
  if (DownloadAgentHelperBase* helper = m_HelperRef.Get()) helper->Reset();
  // Closing before the success callback lets the callback open or move the finished file.
  CloseFile();
  m_Task->set_Status(DownloadTaskStatus::Done);
  if (DownloadAgentSuccess) DownloadAgentSuccess(*this, e.Length());
  m_Task->set_Done(true);
}

void DownloadAgent::OnError(engine::Object*, DownloadAgentHelperErrorEventArgs& e) {
  if (m_Task) Fail(e.DeleteDownloading(), e.ErrorMessage());
}

// Needs a current task, which the callers check. Timeouts and write errors pass false and leave
// the partial file on disk.
void DownloadAgent::Fail(bool deleteDownloading, const std::string& errorMessage) {
  if (DownloadAgentHelperBase* helper = m_HelperRef.Get()) helper->Reset();
  CloseFile();
  if (deleteDownloading && !m_FilePath.empty()) {
    std::error_code ec;
    fs::remove(m_FilePath, ec);
  }
  m_Task->set_Status(DownloadTaskStatus::Error);
  // The callback must not call Reset on this agent, because m_Task is used again on the next line.
  if (DownloadAgentFailure) DownloadAgentFailure(*this, errorMessage);
  m_Task->set_Done(true);
}

// The handlers stay attached; with m_Task null they ignore late events.
void DownloadAgent::Reset() {
  if (DownloadAgentHelperBase* helper = m_HelperRef.Get()) helper->Reset();
  CloseFile();
  m_Task = nullptr;
  m_FilePath.clear();
  m_WaitFlushSize = 0;
  m_WaitTime = 0.0f;
  m_StartLength = m_DownloadedLength = m_SavedLength = 0;
}

void DownloadAgent::CloseFile() {
  if (m_FileStream.is_open()) m_FileStream.close();
}

void DownloadAgent::Dispose() {
  if (m_Disposed) return;
  m_Disposed = true;
  CloseFile();
}

}  // namespace GameEngine
