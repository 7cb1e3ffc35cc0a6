// Runs queued tasks on a fixed set of agents, one task per agent, advanced
// once a frame by its owner on the main thread. Waiting tasks are kept in
// priority order (highest first, equal priorities in the order added); each
// Update first advances the running agents (taking back those whose task is
// done), then hands waiting tasks to free agents.
//
// The pool owns its agents and every task from AddTask until the task ends,
// when it goes back to the reference pool. Both lists are pooled linked
// lists, so a frame's insertions and removals allocate nothing once warm.
//
// Two things are read from the concrete classes when they offer them: a
// task's DownloadPath() and DownloadUri() (copied into its snapshots), and an
// agent's Helper() (the object an agent named for removal is matched by).
// Agents without Helper() are never matched, so RemoveAgent leaves them be.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/collections/game_engine_exception.h"
#include "core/collections/game_engine_linked_list.h"
#include "core/pool/i_task_agent.h"
#include "core/pool/reference_pool.h"
#include "core/pool/task_base.h"
#include "core/pool/task_info.h"

namespace GameEngine {

template <class T, class TAgent = ITaskAgent<T>>
class TaskPool {
  static_assert(std::is_base_of_v<TaskBase, T>, "tasks derive from TaskBase");
  static_assert(std::is_base_of_v<ITaskAgent<T>, TAgent>, "agents implement ITaskAgent<T>");

 public:
  TaskPool() = default;
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  // While true, Update does nothing; tasks can still be added and removed.
  bool Paused() const { return m_Paused; }
  void set_Paused(bool paused) { m_Paused = paused; }

  int32_t TotalAgentCount() const { return FreeAgentCount() + WorkingAgentCount(); }
  int32_t FreeAgentCount() const { return static_cast<int32_t>(m_FreeAgents.size()); }
  int32_t WorkingAgentCount() const { return m_WorkingAgents.Count(); }
  int32_t WaitingTaskCount() const { return m_WaitingTasks.Count(); }

  void Update(float elapseSeconds, float realElapseSeconds) {
    if (m_Paused) return;
    ProcessRunningTasks(elapseSeconds, realElapseSeconds);
    ProcessWaitingTasks();
  }

  void Shutdown() {
    RemoveAllTasks();
    while (!m_FreeAgents.empty()) {
      std::unique_ptr<TAgent> agent = std::move(m_FreeAgents.back());
      m_FreeAgents.pop_back();
      agent->Shutdown();
    }
  }

  void AddAgent(std::unique_ptr<TAgent> agent) {
    if (!agent) throw GameEngineException("Task agent is invalid.");
    agent->Initialize();
    m_FreeAgents.push_back(std::move(agent));
  }

  // Names an agent for removal: the first agent driving the same helper is
  // dropped when a task it runs finishes. Nothing happens now.
  void RemoveAgent(std::unique_ptr<TAgent> agent) { m_RemoveAgents.push_back(std::move(agent)); }

  void AddTask(std::unique_ptr<T> task) {
    if (!task) throw GameEngineException("Task is invalid.");
    for (auto* node = m_WaitingTasks.Last(); node; node = node->Previous()) {
      if (node->Value()->Priority() >= task->Priority()) {
        m_WaitingTasks.AddAfter(node, std::move(task));
        return;
      }
    }
    m_WaitingTasks.AddFirst(std::move(task));
  }

  // A record that is not valid when no task has the id.
  TaskInfo GetTaskInfo(int32_t serialId) const {
    for (const Working& w : m_WorkingAgents) {
      if (w.task->SerialId() == serialId) return Snapshot(*w.task, w.task->Done() ? TaskStatus::Done : TaskStatus::Doing);
    }
    for (const std::unique_ptr<T>& task : m_WaitingTasks) {
      if (task->SerialId() == serialId) return Snapshot(*task, TaskStatus::Todo);
    }
    return {};
  }

  std::vector<TaskInfo> GetTaskInfos(std::string_view tag) const {
    std::vector<TaskInfo> results;
    GetTaskInfos(tag, &results);
    return results;
  }
  void GetTaskInfos(std::string_view tag, std::vector<TaskInfo>* results) const {
    Collect(results, [tag](const T& task) { return task.Tag() == tag; });
  }

  std::vector<TaskInfo> GetAllTaskInfos() const {
    std::vector<TaskInfo> results;
    results.reserve(static_cast<size_t>(WorkingAgentCount() + WaitingTaskCount()));
    GetAllTaskInfos(&results);
    return results;
  }
  void GetAllTaskInfos(std::vector<TaskInfo>* results) const {
    Collect(results, [](const T&) { return true; });
  }

  bool RemoveTask(int32_t serialId) {
    for (auto* node = m_WaitingTasks.First(); node; node = node->Next()) {
      if (node->Value()->SerialId() == serialId) {
        ReleaseWaiting(node);
        return true;
      }
    }
    for (auto* node = m_WorkingAgents.First(); node; node = node->Next()) {
      if (node->Value().task->SerialId() == serialId) {
        FreeWorking(node);
        return true;
      }
    }
    return false;
  }

  int32_t RemoveTasks(std::string_view tag) {
    int32_t count = 0;
    for (auto* node = m_WaitingTasks.First(); node;) {
      auto* next = node->Next();
      if (node->Value()->Tag() == tag) {
        ReleaseWaiting(node);
        ++count;
      }
      node = next;
    }
    for (auto* node = m_WorkingAgents.First(); node;) {
      auto* next = node->Next();
      if (node->Value().task->Tag() == tag) {
        FreeWorking(node);
        ++count;
      }
      node = next;
    }
    return count;
  }

  int32_t RemoveAllTasks() {
    const int32_t count = WaitingTaskCount() + WorkingAgentCount();
    while (auto* node = m_WaitingTasks.First()) ReleaseWaiting(node);
    while (auto* node = m_WorkingAgents.First()) FreeWorking(node);
    return count;
  }

 private:
  // An agent with the task it runs; the pool owns both.
  struct Working {
    std::unique_ptr<TAgent> agent;
    std::unique_ptr<T> task;
  };
  using WorkingNode = GameEngineLinkedListNode<Working>;
  using WaitingNode = GameEngineLinkedListNode<std::unique_ptr<T>>;

  void ProcessRunningTasks(float elapseSeconds, float realElapseSeconds) {
    for (WorkingNode* node = m_WorkingAgents.First(); node;) {
      Working& w = node->Value();
      if (!w.task->Done()) {
        w.agent->Update(elapseSeconds, realElapseSeconds);
        node = node->Next();
        continue;
      }
      WorkingNode* next = node->Next();
      const auto removal = FindRemoval(*w.agent);
      w.agent->Reset();
      std::unique_ptr<TAgent> agent = std::move(w.agent);
      std::unique_ptr<T> task = std::move(w.task);
      m_WorkingAgents.Remove(node);
      if (removal != m_RemoveAgents.end()) {
        m_RemoveAgents.erase(removal);
      } else {
        m_FreeAgents.push_back(std::move(agent));
      }
      ReferencePool::Release(std::move(task));
      node = next;
    }
  }

  void ProcessWaitingTasks() {
    for (WaitingNode* node = m_WaitingTasks.First(); node && !m_FreeAgents.empty();) {
      WorkingNode* working = m_WorkingAgents.AddLast(Working{std::move(m_FreeAgents.back()), nullptr});
      m_FreeAgents.pop_back();
      WaitingNode* next = node->Next();
      TAgent& agent = *working->Value().agent;
      const StartTaskStatus status = agent.Start(node->Value().get());
      if (status == StartTaskStatus::CanResume) {
        working->Value().task = std::move(node->Value());
        m_WaitingTasks.Remove(node);
      } else {
        agent.Reset();
        m_FreeAgents.push_back(std::move(working->Value().agent));
        m_WorkingAgents.Remove(working);
        if (status != StartTaskStatus::HasToWait) ReleaseWaiting(node);
      }
      node = next;
    }
  }

  auto FindRemoval(const TAgent& finished) {
    if constexpr (requires { finished.Helper(); }) {
      const auto* helper = finished.Helper();
      if (helper) {
        return std::find_if(m_RemoveAgents.begin(), m_RemoveAgents.end(),
                            [helper](const std::unique_ptr<TAgent>& entry) { return entry && entry->Helper() == helper; });
      }
    }
    return m_RemoveAgents.end();
  }

  void ReleaseWaiting(WaitingNode* node) {
    std::unique_ptr<T> task = std::move(node->Value());
    m_WaitingTasks.Remove(node);
    ReferencePool::Release(std::move(task));
  }

  void FreeWorking(WorkingNode* node) {
    Working& w = node->Value();
    w.agent->Reset();
    m_FreeAgents.push_back(std::move(w.agent));
    std::unique_ptr<T> task = std::move(w.task);
    m_WorkingAgents.Remove(node);
    ReferencePool::Release(std::move(task));
  }

  template <class Select>
  void Collect(std::vector<TaskInfo>* results, Select select) const {
    if (!results) throw GameEngineException("Results is invalid.");
    results->clear();
    for (const Working& w : m_WorkingAgents) {
      if (select(*w.task)) results->push_back(Snapshot(*w.task, w.task->Done() ? TaskStatus::Done : TaskStatus::Doing));
    }
    for (const std::unique_ptr<T>& task : m_WaitingTasks) {
      if (select(*task)) results->push_back(Snapshot(*task, TaskStatus::Todo));
    }
  }

  static TaskInfo Snapshot(const T& task, TaskStatus status) {
    std::string path;
    std::string uri;
    if constexpr (requires { task.DownloadPath(); task.DownloadUri(); }) {
      path = task.DownloadPath();
      uri = task.DownloadUri();
    }
    return TaskInfo(std::move(path), std::move(uri), task.SerialId(), task.Tag(), task.Priority(), task.UserData(),
                    status, task.Description());
  }

  std::vector<std::unique_ptr<TAgent>> m_FreeAgents;
  GameEngineLinkedList<Working> m_WorkingAgents;
  GameEngineLinkedList<std::unique_ptr<T>> m_WaitingTasks;
  bool m_Paused = false;
  std::vector<std::unique_ptr<TAgent>> m_RemoveAgents;
};

}  // namespace GameEngine
