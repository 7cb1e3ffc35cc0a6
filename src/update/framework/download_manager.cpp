/*
 * Ties the task pool, its agents and the speed counter together. AddDownloadAgentHelper wraps a
 * helper in an agent whose callbacks Hook points at this manager, and AddDownload turns its
 * arguments into a queued task. The callbacks feed the counter and raise the four public events.
 * An agent has to be added before the first download.
 */
#include "update/framework/download_manager.h"

#include <memory>

#include "core/collections/game_engine_exception.h"

namespace GameEngine {

DownloadManager::DownloadManager() = default;
// The counter is declared after the pool and would be destroyed before it, so the pool is shut
// down while everything the callbacks use still exists.
DownloadManager::~DownloadManager() { Shutdown(); }

void DownloadManager::Hook(DownloadAgent& agent) {
  agent.DownloadAgentStart = [this](DownloadAgent& a) {
    // No record is taken from the pool when nobody listens.
    if (!DownloadStart.empty()) DownloadStart.Raise(this, DownloadStartEventArgs::Create(*a.Task(), a.CurrentLength()));
  };
  agent.DownloadAgentUpdate = [this](DownloadAgent& a, int32_t deltaLength) {
    // Counted before the listener check, so the speed is right even without listeners.
    m_DownloadCounter.RecordDeltaLength(deltaLength);
    if (!DownloadUpdate.empty()) {
      DownloadUpdate.Raise(this, DownloadUpdateEventArgs::Create(*a.Task(), a.CurrentLength()));
    }
  };
  agent.DownloadAgentSuccess = [this](DownloadAgent& a, int64_t) {
    if (!DownloadSuccess.empty()) {
      DownloadSuccess.Raise(this, DownloadSuccessEventArgs::Create(*a.Task(), a.CurrentLength()));
    }
  };
  agent.DownloadAgentFailure = [this](DownloadAgent& a, const std::string& errorMessage) {
    if (!DownloadFailure.empty()) DownloadFailure.Raise(this, DownloadFailureEventArgs::Create(*a.Task(), errorMessage));
  };
}

void DownloadManager::AddDownloadAgentHelper(DownloadAgentHelperBase* downloadAgentHelper) {
  auto agent = std::make_unique<DownloadAgent>(downloadAgentHelper);
  Hook(*agent);
  m_TaskPool.AddAgent(std::move(agent));
}

void DownloadManager::RemoveDownloadAgentHelper(DownloadAgentHelperBase* downloadAgentHelper) {
  if (!downloadAgentHelper) throw GameEngineException("Download agent helper is invalid.");
  m_TaskPool.RemoveAgent(std::make_unique<DownloadAgent>(downloadAgentHelper));
}

int32_t DownloadManager::AddDownload(const std::string& downloadPath, const std::string& downloadUri,
                                     const std::string& tag, int32_t priority, std::any userData) {
  if (downloadPath.empty()) throw GameEngineException("Download path is invalid.");
  if (downloadUri.empty()) throw GameEngineException("Download uri is invalid.");
  if (TotalAgentCount() <= 0) throw GameEngineException("You must add download agent first.");
  std::unique_ptr<DownloadTask> task =
      DownloadTask::Create(downloadPath, downloadUri, tag, priority, m_FlushSize, m_Timeout, std::move(userData));
  // Read before the move, which leaves the task pointer null.
  const int32_t serialId = task->SerialId();
  m_TaskPool.AddTask(std::move(task));
  return serialId;
}

void DownloadManager::Update(float elapseSeconds, float realElapseSeconds) {
  // The pool goes first, so bytes recorded during its step enter this frame's speed calculation.
  m_TaskPool.Update(elapseSeconds, realElapseSeconds);
  m_DownloadCounter.Update(elapseSeconds, realElapseSeconds);
}

void DownloadManager::Shutdown() {
  m_TaskPool.Shutdown();
  m_DownloadCounter.Reset();
}

}  // namespace GameEngine
