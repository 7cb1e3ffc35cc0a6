/*
 * Drives the task pool by hand with a fetch task and a scripted agent, then checks the agent's
 * call log, the pool's counts and snapshots, and the reference pool's release counter. AddTask
 * puts a task in a waiting list ordered by priority. Update first advances running tasks, then
 * offers waiting ones to free agents, and the answer from Start decides where task and agent go.
 * Tasks come from the shared ReferencePool, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/collections/game_engine_exception.h"
#include "core/pool/task_pool.h"

namespace {

using GameEngine::GameEngineException;
using GameEngine::ITaskAgent;
using GameEngine::ReferencePool;
using GameEngine::ReferenceType;
using GameEngine::StartTaskStatus;
using GameEngine::TaskInfo;
using GameEngine::TaskStatus;

class FetchTask : public GameEngine::TaskBase {
 public:
  // Acquire may hand back a used object, so every field is set again here. Serial id 1 gives the
  // path /data/1, which the snapshot test expects.
  static std::unique_ptr<FetchTask> Create(int serialId, std::string tag, int priority) {
    auto task = ReferencePool::Acquire<FetchTask>();
    task->Initialize(serialId, std::move(tag), priority, std::string("payload"));
    task->path_ = "/data/" + std::to_string(serialId);
    task->uri_ = "http://host/" + std::to_string(serialId);
    return task;
  }
  const std::string& DownloadPath() const { return path_; }
  const std::string& DownloadUri() const { return uri_; }
  std::string Description() const override { return "fetch " + std::to_string(SerialId()); }
  void Clear() override {
    // The override hides the base version, so it must call it for the state TaskBase keeps.
    TaskBase::Clear();
    path_.clear();
    uri_.clear();
  }

 private:
  std::string path_;
  std::string uri_;
};

struct AgentHelper {};

// Records what the pool asks of it; answers Start from a script.
class FetchAgent : public ITaskAgent<FetchTask> {
 public:
  // Both pointers are borrowed. The log must outlive the agent, or be null to record nothing.
  FetchAgent(const AgentHelper* helper, std::vector<std::string>* log, std::string name)
      : helper_(helper), log_(log), name_(std::move(name)) {}
  const AgentHelper* Helper() const { return helper_; }

  // Used from the front, one per Start call. Once it is empty, Start answers CanResume.
  std::deque<StartTaskStatus> answers;

  FetchTask* Task() const override { return task_; }
  void Initialize() override { Note("init"); }
  // Reads the current task without a null check, so it may only be called between a Start that
  // answered CanResume and the next Reset.
  void Update(float, float) override { Note("update " + std::to_string(task_->SerialId())); }
  void Shutdown() override { Note("shutdown"); }
  StartTaskStatus Start(FetchTask* task) override {
    Note("start " + std::to_string(task->SerialId()));
    StartTaskStatus answer = StartTaskStatus::CanResume;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    // Only CanResume makes the agent keep the task. The pointer does not own it; with the other
    // answers the agent stays without a task.
    if (answer == StartTaskStatus::CanResume) task_ = task;
    return answer;
  }
  void Reset() override {
    Note("reset");
    // A freed agent must forget its task, because the object goes back to the reference pool and
    // may be reused for another one.
    task_ = nullptr;
  }

 private:
  void Note(const std::string& what) {
    if (log_) log_->push_back(name_ + " " + what);
  }
  const AgentHelper* helper_;
  std::vector<std::string>* log_;
  std::string name_;
  FetchTask* task_ = nullptr;
};

using Pool = GameEngine::TaskPool<FetchTask, FetchAgent>;

class TaskPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ReferencePool::ClearAll(); }
  void TearDown() override { ReferencePool::ClearAll(); }

  // The pool owns the agent after this. The returned pointer lets a test script its answers or
  // reach its task, and is valid only while the pool keeps the agent.
  FetchAgent* AddAgent(const std::string& name, const AgentHelper* helper = nullptr) {
    auto agent = std::make_unique<FetchAgent>(helper, &log, name);
    FetchAgent* raw = agent.get();
    pool.AddAgent(std::move(agent));
    return raw;
  }
  // Keeps the order in which the pool lists its waiting tasks, so the tests can check queue order
  // as well as content.
  std::vector<int> WaitingIds() const {
    std::vector<int> ids;
    for (const TaskInfo& info : pool.GetAllTaskInfos()) {
      if (info.Status() == TaskStatus::Todo) ids.push_back(info.SerialId());
    }
    return ids;
  }
  // Reads the shared reference pool rather than a task pool, so it also works for tests with a
  // pool of their own. Without a collection for the class it gives 0.
  static int Released() {
    for (const auto& info : ReferencePool::GetAllReferencePoolInfos()) {
      if (info.type() == ReferenceType::Of<FetchTask>()) return info.ReleaseReferenceCount();
    }
    return 0;
  }

  // Declared before the pool so that it is destroyed after it: the agents the pool owns hold a
  // pointer to this vector.
  std::vector<std::string> log;
  Pool pool;
};

TEST_F(TaskPoolTest, WaitingTasksKeepPriorityOrderAndEqualPrioritiesTheirArrival) {
  pool.AddTask(FetchTask::Create(1, "", 0));
  pool.AddTask(FetchTask::Create(2, "", 5));
  pool.AddTask(FetchTask::Create(3, "", 5));
  pool.AddTask(FetchTask::Create(4, "", 1));
  // Task 2 passes 1, task 3 has the same priority as 2 and goes behind it, and task 4 fits between
  // 3 and 1.
  EXPECT_EQ(WaitingIds(), (std::vector<int>{2, 3, 4, 1}));
  EXPECT_EQ(pool.WaitingTaskCount(), 4);
}

TEST_F(TaskPoolTest, WithoutFreeAgentsUpdateOnlyAdvancesRunningTasks) {
  AddAgent("a");
  pool.AddTask(FetchTask::Create(1, "", 0));
  pool.Update(0.1f, 0.1f);
  pool.AddTask(FetchTask::Create(2, "", 0));
  log.clear();
  pool.Update(0.1f, 0.1f);
  // No start entry for task 2: the only agent is still busy with task 1.
  EXPECT_EQ(log, (std::vector<std::string>{"a update 1"}));
  EXPECT_EQ(WaitingIds(), (std::vector<int>{2}));
  EXPECT_EQ(pool.WorkingAgentCount(), 1);
  EXPECT_EQ(pool.FreeAgentCount(), 0);
}

TEST_F(TaskPoolTest, StartAnswersDecideWhereTaskAndAgentGo) {
  struct Case {
    StartTaskStatus answer;
    int waiting;
    int working;
    int released;
  };
  // Columns after the answer are waiting tasks, working agents and released tasks. Done and
  // UnknownError both end the task at once, HasToWait leaves it queued, and only CanResume
  // occupies the agent.
  const std::vector<Case> cases = {
      {StartTaskStatus::CanResume, 0, 1, 0},
      {StartTaskStatus::Done, 0, 0, 1},
      {StartTaskStatus::UnknownError, 0, 0, 1},
      {StartTaskStatus::HasToWait, 1, 0, 0},
  };
  for (const Case& c : cases) {
    // Resets the release counter between cases; otherwise the Done and UnknownError rows would add
    // up.
    ReferencePool::ClearAll();
    Pool p;
    auto agent = std::make_unique<FetchAgent>(nullptr, nullptr, "a");
    agent->answers = {c.answer};
    p.AddAgent(std::move(agent));
    p.AddTask(FetchTask::Create(1, "", 0));
    p.Update(0.f, 0.f);
    const int answer = static_cast<int>(c.answer);
    EXPECT_EQ(p.WaitingTaskCount(), c.waiting) << answer;
    EXPECT_EQ(p.WorkingAgentCount(), c.working) << answer;
    // There is a single agent, so it is free exactly when it is not working.
    EXPECT_EQ(p.FreeAgentCount(), 1 - c.working) << answer;
    EXPECT_EQ(Released(), c.released) << answer;
  }
}

TEST_F(TaskPoolTest, AgentThatHasToWaitIsOfferedTheNextTaskInTheSamePass) {
  FetchAgent* a = AddAgent("a");
  a->answers = {StartTaskStatus::HasToWait, StartTaskStatus::CanResume};
  pool.AddTask(FetchTask::Create(1, "", 9));
  pool.AddTask(FetchTask::Create(2, "", 0));
  pool.Update(0.f, 0.f);
  // Task 1 has the higher priority and is offered first, but keeps waiting. There is no update
  // entry for task 2, since running tasks are advanced before new ones are started.
  EXPECT_EQ(log, (std::vector<std::string>{"a init", "a start 1", "a reset", "a start 2"}));
  EXPECT_EQ(WaitingIds(), (std::vector<int>{1}));
  EXPECT_EQ(pool.GetTaskInfo(2).Status(), TaskStatus::Doing);
}

TEST_F(TaskPoolTest, FinishedTaskIsReleasedOnceAndItsAgentFreedAtTheNextUpdate) {
  FetchAgent* a = AddAgent("a");
  pool.AddTask(FetchTask::Create(1, "", 0));
  pool.Update(0.f, 0.f);
  // This only marks the task. The agent still holds it until the next Update notices.
  a->Task()->set_Done(true);
  EXPECT_EQ(pool.GetTaskInfo(1).Status(), TaskStatus::Done);
  log.clear();
  pool.Update(0.f, 0.f);
  // A task that is already done is not advanced again, so only the reset is logged.
  EXPECT_EQ(log, (std::vector<std::string>{"a reset"}));
  EXPECT_EQ(pool.FreeAgentCount(), 1);
  EXPECT_EQ(pool.WorkingAgentCount(), 0);
  EXPECT_EQ(Released(), 1);
  // A second pass proves that the finished task is not released twice.
  pool.Update(0.f, 0.f);
  EXPECT_EQ(Released(), 1);
  EXPECT_FALSE(pool.GetTaskInfo(1).IsValid());
}

TEST_F(TaskPoolTest, AgentNamedForRemovalIsDroppedOnlyWhenItsNextTaskFinishes) {
  const AgentHelper helper;
  const AgentHelper otherHelper;
  FetchAgent* a = AddAgent("a", &helper);
  AddAgent("b", &otherHelper);
  // The agent passed in only carries the helper: the pool matches on the helper pointer, not on
  // the agent object or its name.
  pool.RemoveAgent(std::make_unique<FetchAgent>(&helper, nullptr, "wrapper"));
  pool.Update(0.f, 0.f);  // idle: nothing happens
  EXPECT_EQ(pool.TotalAgentCount(), 2);

  pool.AddTask(FetchTask::Create(1, "", 0));
  pool.Update(0.f, 0.f);  // the last added agent (b) takes it: LIFO free stack
  pool.AddTask(FetchTask::Create(2, "", 0));
  // Agent b is still running task 1, so task 2 can only go to a.
  pool.Update(0.f, 0.f);
  ASSERT_NE(a->Task(), nullptr);
  EXPECT_EQ(a->Task()->SerialId(), 2);
  a->Task()->set_Done(true);
  log.clear();
  pool.Update(0.f, 0.f);
  EXPECT_EQ(log, (std::vector<std::string>{"b update 1", "a reset"}));
  // Agent a is dropped after its reset, so its raw pointer must not be used from here on. Agent b
  // remains and is busy, which is why no agent is free.
  EXPECT_EQ(pool.TotalAgentCount(), 1);
  EXPECT_EQ(pool.FreeAgentCount(), 0);
  EXPECT_EQ(Released(), 1);
  // The entry is gone: the next agent with that helper is not matched again.
  pool.Shutdown();
  EXPECT_EQ(log.back(), "b shutdown");
}

TEST_F(TaskPoolTest, SnapshotsCarryTheTaskAndItsDownloadFields) {
  AddAgent("a");
  pool.AddTask(FetchTask::Create(1, "grp", 3));
  pool.AddTask(FetchTask::Create(2, "grp", 1));
  pool.AddTask(FetchTask::Create(3, "other", 0));
  // With one agent, task 1 runs on priority and tasks 2 and 3 stay waiting.
  pool.Update(0.f, 0.f);
  const TaskInfo running = pool.GetTaskInfo(1);
  EXPECT_TRUE(running.IsValid());
  EXPECT_EQ(running.Status(), TaskStatus::Doing);
  EXPECT_EQ(running.Tag(), "grp");
  EXPECT_EQ(running.Priority(), 3);
  EXPECT_EQ(running.Description(), "fetch 1");
  EXPECT_EQ(running.DownloadPath(), "/data/1");
  EXPECT_EQ(running.DownloadUri(), "http://host/1");
  // The cast throws unless the stored type is exactly std::string, which is why Create wraps the
  // literal.
  EXPECT_EQ(std::any_cast<std::string>(running.UserData()), "payload");

  std::vector<int> grp;
  for (const TaskInfo& i : pool.GetTaskInfos("grp")) grp.push_back(i.SerialId());
  EXPECT_EQ(grp, (std::vector<int>{1, 2}));
  EXPECT_TRUE(pool.GetTaskInfos("GRP").empty());
  // Starts with five default entries to show that the list is replaced, not appended to: 3
  // results, not 8.
  std::vector<TaskInfo> results(5);
  pool.GetAllTaskInfos(&results);
  EXPECT_EQ(results.size(), 3u);
  pool.GetTaskInfos("other", &results);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Status(), TaskStatus::Todo);
}

TEST_F(TaskPoolTest, DefaultSnapshotIsNotValidButItsCopyIs) {
  const TaskInfo none = pool.GetTaskInfo(42);
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(none.SerialId(), 0);
  EXPECT_TRUE(none.Copy().IsValid());
}

TEST_F(TaskPoolTest, ResultListsMustBeGiven) {
  // The unary plus turns each lambda into a plain function pointer, giving both the one type the
  // braced list needs.
  for (auto call : {+[](Pool& p) { p.GetAllTaskInfos(nullptr); }, +[](Pool& p) { p.GetTaskInfos("t", nullptr); }}) {
    try {
      call(pool);
      ADD_FAILURE() << "no error";
    } catch (const GameEngineException& e) {
      EXPECT_STREQ(e.what(), "Results is invalid.");
    }
  }
}

TEST_F(TaskPoolTest, RemovalsByIdTagAndAll) {
  AddAgent("a");
  AddAgent("b");
  pool.AddTask(FetchTask::Create(1, "x", 5));
  pool.AddTask(FetchTask::Create(2, "y", 5));
  pool.AddTask(FetchTask::Create(3, "x", 0));
  pool.AddTask(FetchTask::Create(4, "x", 0));
  pool.Update(0.f, 0.f);  // 1 and 2 run
  EXPECT_FALSE(pool.RemoveTask(99));
  EXPECT_TRUE(pool.RemoveTask(2));  // running, not done: its agent is freed at once
  EXPECT_EQ(pool.FreeAgentCount(), 1);
  // Covers running and waiting tasks alike: task 1 is running, 3 and 4 are waiting. With task 2
  // removed before, that makes 4 releases.
  EXPECT_EQ(pool.RemoveTasks("x"), 3);
  EXPECT_EQ(pool.FreeAgentCount(), 2);
  EXPECT_EQ(pool.WaitingTaskCount(), 0);
  EXPECT_EQ(Released(), 4);
  EXPECT_EQ(pool.RemoveAllTasks(), 0);

  pool.AddTask(FetchTask::Create(5, "", 0));
  pool.AddTask(FetchTask::Create(6, "", 0));
  pool.AddTask(FetchTask::Create(7, "", 0));
  pool.Update(0.f, 0.f);
  // Two agents run tasks 5 and 6 while 7 waits. All three count, raising the releases from 4 to 7.
  EXPECT_EQ(pool.RemoveAllTasks(), 3);
  EXPECT_EQ(pool.FreeAgentCount(), 2);
  EXPECT_EQ(Released(), 7);
}

TEST_F(TaskPoolTest, PausedPoolNeitherAdvancesNorStartsButAcceptsChanges) {
  AddAgent("a");
  pool.AddTask(FetchTask::Create(1, "", 0));
  pool.Update(0.f, 0.f);
  pool.set_Paused(true);
  pool.AddTask(FetchTask::Create(2, "", 0));
  log.clear();
  pool.Update(0.f, 0.f);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(pool.RemoveTask(1));
  pool.Update(0.f, 0.f);
  // The reset comes from RemoveTask, which frees the agent even while paused; the Update after it
  // adds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"a reset"}));
  pool.set_Paused(false);
  pool.Update(0.f, 0.f);
  EXPECT_EQ(log.back(), "a start 2");
}

TEST_F(TaskPoolTest, ShutdownRemovesTasksThenShutsEveryFreeAgentDown) {
  AddAgent("a");
  AddAgent("b");
  pool.AddTask(FetchTask::Create(1, "", 0));
  pool.Update(0.f, 0.f);
  log.clear();
  pool.Shutdown();
  // Agent b was added last, so it took the task. Freed by the task removal, it is back on top of
  // the free stack and is shut down before a.
  EXPECT_EQ(log, (std::vector<std::string>{"b reset", "b shutdown", "a shutdown"}));
  EXPECT_EQ(pool.TotalAgentCount(), 0);
  EXPECT_EQ(Released(), 1);
}

TEST_F(TaskPoolTest, NullAgentsAndTasksAreRefused) {
  EXPECT_THROW(pool.AddAgent(nullptr), GameEngineException);
  EXPECT_THROW(pool.AddTask(nullptr), GameEngineException);
  // The refused calls must leave the pool unchanged.
  EXPECT_EQ(pool.TotalAgentCount(), 0);
  EXPECT_EQ(pool.WaitingTaskCount(), 0);
}

}  // namespace
