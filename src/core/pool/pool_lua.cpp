// The scripts' view of the reference pool and the task records. Classes are
// named by their registered names; what a script acquires is held for it
// (ReferenceLoans) until it releases it.
#include "core/collections/game_engine_exception.h"
#include "core/launch/startup_bindings.h"
#include "core/pool/pool_lua_values.h"
#include "core/pool/reference_loans.h"
#include "core/pool/reference_pool.h"
#include "core/pool/task_base.h"
#include "core/pool/task_status.h"
#include "platform/lua/lua_bind.h"

namespace {

using GameEngine::IReference;
using GameEngine::ReferencePool;
using GameEngine::ReferenceType;

const ReferenceType* Named(const std::string& referenceType) { return ReferenceType::Find(referenceType); }

// A collection a script makes for one class by name: its own free queue and
// counters, apart from the pool's.
class ScriptReferenceCollection final : public engine::Object {
 public:
  // Checked runs before the member is built, so a collection never exists without a class; the
  // ReferenceType property below dereferences it without a test.
  explicit ScriptReferenceCollection(const std::string& referenceType) : collection(Checked(referenceType)) {}
  GameEngine::ReferenceCollection collection;

  // Only objects of the collection's class go into its queue: another's
  // would later be handed out as one of this class.
  void Release(IReference* reference) {
    // Both tests come before Reclaim, so a refused object stays on loan to the script. Null is
    // tested first because the class lookup dereferences the pointer.
    if (!reference || ReferenceType::OfObject(*reference) != collection.ReferenceType()) {
      throw GameEngine::GameEngineException("Reference is invalid.");
    }
    std::unique_ptr<IReference> back = GameEngine::ReferenceLoans::Reclaim(reference);
    // An empty result must stop here, since ReferenceCollection::Release calls Clear through the
    // pointer without testing it.
    if (!back) throw GameEngine::GameEngineException("Reference is invalid.");
    collection.Release(std::move(back));
  }

 private:
  static const ReferenceType* Checked(const std::string& referenceType) {
    const ReferenceType* type = Named(referenceType);
    if (!type) throw GameEngine::GameEngineException("Reference type is invalid.");
    return type;
  }
};

}  // namespace

void BindPoolClasses() {
  using engine::lua::Bind;
  using engine::lua::BindEnum;
  // Clear reaches the override of the object's own class and only resets the object; giving it
  // back to the pool takes Release.
  Bind<IReference>("GameEngine.IReference").Method("Clear", &IReference::Clear);

  // Functions that need a class take its registered name and resolve it with Named on each call.
  // Objects pass through ReferenceLoans on their way out and back, so a script never owns one
  // directly.
  Bind<ReferencePool>("GameEngine.ReferencePool")
      .StaticProperty("EnableStrictCheck", [] { return ReferencePool::EnableStrictCheck(); },
                      [](bool on) { ReferencePool::set_EnableStrictCheck(on); })
      .StaticProperty("Count", [] { return ReferencePool::Count(); })
      .Static("GetAllReferencePoolInfos", [] { return ReferencePool::GetAllReferencePoolInfos(); })
      .Static("ClearAll", [] { ReferencePool::ClearAll(); })
      .Static("Acquire",
              [](const std::string& referenceType) {
                // Acquire gives a unique_ptr, which moves into Lend; the script receives what Lend
                // returns.
                return GameEngine::ReferenceLoans::Lend(ReferencePool::Acquire(Named(referenceType)));
              })
      .Static("Release",
              [](IReference* reference) {
                // Takes ownership back before the pool gets the object. If there is none to take
                // back the call is refused, so the pool is not handed a null pointer.
                std::unique_ptr<IReference> back = GameEngine::ReferenceLoans::Reclaim(reference);
                if (!back) throw GameEngine::GameEngineException("Reference is invalid.");
                ReferencePool::Release(std::move(back));
              })
      .Static("Add", [](const std::string& referenceType, int32_t count) { ReferencePool::Add(Named(referenceType), count); })
      .Static("Remove",
              [](const std::string& referenceType, int32_t count) { ReferencePool::Remove(Named(referenceType), count); })
      .Static("RemoveAll", [](const std::string& referenceType) { ReferencePool::RemoveAll(Named(referenceType)); });

  using Collection = ScriptReferenceCollection;
  // Starting from zero, two Acquire calls on an empty queue give Using, Acquire and Add counts of
  // 2. One Release then gives Using 1, Unused 1 and Release 1, and the next Acquire takes that
  // object out again, so Acquire becomes 3 while Add stays 2. Release goes through the wrapper for
  // its class check, not straight to the inner collection.
  Bind<Collection>("GameEngine.ReferencePool.ReferenceCollection")
      .Constructor<std::string>()
      .Property("ReferenceType", [](Collection& c) { return c.collection.ReferenceType()->name(); })
      .Property("UnusedReferenceCount", [](Collection& c) { return c.collection.UnusedReferenceCount(); })
      .Property("UsingReferenceCount", [](Collection& c) { return c.collection.UsingReferenceCount(); })
      .Property("AcquireReferenceCount", [](Collection& c) { return c.collection.AcquireReferenceCount(); })
      .Property("ReleaseReferenceCount", [](Collection& c) { return c.collection.ReleaseReferenceCount(); })
      .Property("AddReferenceCount", [](Collection& c) { return c.collection.AddReferenceCount(); })
      .Property("RemoveReferenceCount", [](Collection& c) { return c.collection.RemoveReferenceCount(); })
      .Method("Acquire", [](Collection& c) { return GameEngine::ReferenceLoans::Lend(c.collection.Acquire()); })
      .Method("Release", [](Collection& c, IReference* reference) { c.Release(reference); })
      .Method("Add", [](Collection& c, int32_t count) { c.collection.Add(count); })
      .Method("Remove", [](Collection& c, int32_t count) { c.collection.Remove(count); })
      .Method("RemoveAll", [](Collection& c) { c.collection.RemoveAll(); });

  using GameEngine::TaskBase;
  // Done is the one property scripts can write; the others have a getter alone. Clear is available
  // through the IReference base.
  Bind<TaskBase>("GameEngine.TaskBase")
      .Base<IReference>()
      .StaticProperty("DefaultPriority", [] { return TaskBase::DefaultPriority; })
      .Property("SerialId", [](TaskBase& t) { return t.SerialId(); })
      .Property("Tag", [](TaskBase& t) { return t.Tag(); })
      .Property("Priority", [](TaskBase& t) { return t.Priority(); })
      .Property("Done", [](TaskBase& t) { return t.Done(); }, [](TaskBase& t, bool done) { t.set_Done(done); })
      .Property("Description", [](TaskBase& t) { return t.Description(); });

  using GameEngine::TaskStatus;
  // The Status field of a TaskInfo table is the plain integer of one of these values.
  BindEnum<TaskStatus>("GameEngine.TaskStatus")
      .Value("Todo", TaskStatus::Todo)
      .Value("Doing", TaskStatus::Doing)
      .Value("Done", TaskStatus::Done);
  using GameEngine::StartTaskStatus;
  // The outcome an agent's Start reports. It is a separate enumeration from TaskStatus, although
  // both have a value named Done.
  BindEnum<StartTaskStatus>("GameEngine.StartTaskStatus")
      .Value("Done", StartTaskStatus::Done)
      .Value("CanResume", StartTaskStatus::CanResume)
      .Value("HasToWait", StartTaskStatus::HasToWait)
      .Value("UnknownError", StartTaskStatus::UnknownError);
}
