// Queues download tasks by priority and runs them on a fixed set of agents,
// one helper each, reporting every task through four events and measuring
// the speed over the last ten seconds.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "core/event/event_handler.h"
#include "core/pool/task_pool.h"
#include "update/framework/download_agent.h"
#include "update/framework/download_counter.h"
#include "update/framework/download_event_args.h"

namespace GameEngine {

class DownloadManager : public engine::Object {
 public:
  DownloadManager();
  ~DownloadManager() override;

  int32_t Priority() const { return 5; }
  bool Paused() const { return m_TaskPool.Paused(); }
  void set_Paused(bool paused) { m_TaskPool.set_Paused(paused); }
  int32_t TotalAgentCount() const { return m_TaskPool.TotalAgentCount(); }
  int32_t FreeAgentCount() const { return m_TaskPool.FreeAgentCount(); }
  int32_t WorkingAgentCount() const { return m_TaskPool.WorkingAgentCount(); }
  int32_t WaitingTaskCount() const { return m_TaskPool.WaitingTaskCount(); }
  // Both apply to tasks added afterwards.
  int32_t FlushSize() const { return m_FlushSize; }
  void set_FlushSize(int32_t value) { m_FlushSize = value; }
  float Timeout() const { return m_Timeout; }
  void set_Timeout(float value) { m_Timeout = value; }
  float CurrentSpeed() const { return m_DownloadCounter.CurrentSpeed(); }

  HelperEvent<DownloadStartEventArgs> DownloadStart;
  HelperEvent<DownloadUpdateEventArgs> DownloadUpdate;
  HelperEvent<DownloadSuccessEventArgs> DownloadSuccess;
  HelperEvent<DownloadFailureEventArgs> DownloadFailure;

  void AddDownloadAgentHelper(DownloadAgentHelperBase* downloadAgentHelper);
  void RemoveDownloadAgentHelper(DownloadAgentHelperBase* downloadAgentHelper);

  // The serial id of the new task; throws GameEngineException on a bad argument
  // or when there is no agent yet.
  int32_t AddDownload(const std::string& downloadPath, const std::string& downloadUri, const std::string& tag = {},
                      int32_t priority = 0, std::any userData = {});
  bool RemoveDownload(int32_t serialId) { return m_TaskPool.RemoveTask(serialId); }
  int32_t RemoveDownloads(const std::string& tag) { return m_TaskPool.RemoveTasks(tag); }
  int32_t RemoveAllDownloads() { return m_TaskPool.RemoveAllTasks(); }
  TaskInfo GetDownloadInfo(int32_t serialId) const { return m_TaskPool.GetTaskInfo(serialId); }
  std::vector<TaskInfo> GetDownloadInfos(const std::string& tag) const { return m_TaskPool.GetTaskInfos(tag); }
  void GetDownloadInfos(const std::string& tag, std::vector<TaskInfo>* results) const {
    m_TaskPool.GetTaskInfos(tag, results);
  }
  std::vector<TaskInfo> GetAllDownloadInfos() const { return m_TaskPool.GetAllTaskInfos(); }
  void GetAllDownloadInfos(std::vector<TaskInfo>* results) const { m_TaskPool.GetAllTaskInfos(results); }

  void Update(float elapseSeconds, float realElapseSeconds);
  void Shutdown();

 private:
  void Hook(DownloadAgent& agent);

  TaskPool<DownloadTask, DownloadAgent> m_TaskPool;
  DownloadCounter m_DownloadCounter{1.0f, 10.0f};
  int32_t m_FlushSize = 1024 * 1024;
  float m_Timeout = 30.0f;
};

}  // namespace GameEngine
