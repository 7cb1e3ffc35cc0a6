// Runs one download task on one helper: writes the helper's bytes into the
// task's file, flushing every FlushSize bytes, and fails the task when the
// helper stays silent for the task's Timeout.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "core/pool/i_task_agent.h"
#include "platform/object/object.h"
#include "update/framework/download_agent_helper_base.h"
#include "update/framework/download_task.h"

namespace GameEngine {

class DownloadAgent : public ITaskAgent<DownloadTask> {
 public:
  // Throws GameEngineException ("Download agent helper is invalid.") without a helper.
  explicit DownloadAgent(DownloadAgentHelperBase* helper);
  ~DownloadAgent() override;
  DownloadAgent(const DownloadAgent&) = delete;
  DownloadAgent& operator=(const DownloadAgent&) = delete;

  DownloadTask* Task() const override { return m_Task; }
  void Initialize() override;
  void Update(float elapseSeconds, float realElapseSeconds) override;
  void Shutdown() override;
  StartTaskStatus Start(DownloadTask* task) override;
  void Reset() override;
  void Dispose();

  // What the task pool and the manager match an agent by.
  // The helper's identity stays comparable after the helper is destroyed.
  const engine::Object* Helper() const { return m_Helper; }
  float WaitTime() const { return m_WaitTime; }
  int64_t StartLength() const { return m_StartLength; }
  int64_t DownloadedLength() const { return m_DownloadedLength; }
  int64_t CurrentLength() const { return m_StartLength + m_DownloadedLength; }
  int64_t SavedLength() const { return m_SavedLength; }

  std::function<void(DownloadAgent&)> DownloadAgentStart;
  std::function<void(DownloadAgent&, int32_t deltaLength)> DownloadAgentUpdate;
  std::function<void(DownloadAgent&, int64_t length)> DownloadAgentSuccess;
  std::function<void(DownloadAgent&, const std::string& errorMessage)> DownloadAgentFailure;

 private:
  void OnBytes(engine::Object* sender, DownloadAgentHelperUpdateBytesEventArgs& e);
  void OnLength(engine::Object* sender, DownloadAgentHelperUpdateLengthEventArgs& e);
  void OnComplete(engine::Object* sender, DownloadAgentHelperCompleteEventArgs& e);
  void OnError(engine::Object* sender, DownloadAgentHelperErrorEventArgs& e);
  void Fail(bool deleteDownloading, const std::string& errorMessage);
  void CloseFile();
  void Hook(bool on);

  const engine::Object* m_Helper;
  engine::Handle<DownloadAgentHelperBase> m_HelperRef;
  DownloadTask* m_Task = nullptr;
  std::string m_FilePath;
  std::ofstream m_FileStream;
  int32_t m_WaitFlushSize = 0;
  float m_WaitTime = 0.0f;
  int64_t m_StartLength = 0;
  int64_t m_DownloadedLength = 0;
  int64_t m_SavedLength = 0;
  bool m_Disposed = false;
};

}  // namespace GameEngine
