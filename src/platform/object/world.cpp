/*
 * Owns the scene objects and decides when their behaviours' callbacks run. A change of activity
 * flows down a tree through RefreshActive, and RefreshBehaviour turns it into Awake, OnEnable or
 * OnDisable and into membership of the callback lists. A behaviour waits in starts_ until
 * RunStarts has called Start, and only then joins the update lists. Destruction is immediate or
 * queued for RunDeferredDestroys. Callbacks may destroy almost anything, so the code holds an
 * ObjectRef across them and checks it before touching the object again.
 */
#include "platform/object/world.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/engine/invoke_scheduler.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/time.h"
#include "platform/object/behaviour.h"
#include "platform/object/callback_guard.h"
#include "platform/object/scene_object.h"

namespace engine {
namespace {

// Destroy callbacks may destroy further objects with no delay; those go in
// the same frame, but a chain that never ends must not hang the frame.
constexpr int kMaxDestroyPasses = 16;

// Parents come before their children, so walking the result backwards meets children first.
// Inactive objects are included.
void CollectTree(SceneObject* object, std::vector<SceneObject*>& out) {
  out.push_back(object);
  for (Transform* child : object->transform()->children()) CollectTree(child->sceneObject(), out);
}

}  // namespace

World& World::Get() {
  static World world;
  return world;
}

// Each list gets its own index member of Behaviour, because one behaviour can be in several update
// lists at once.
World::World()
    : starts_(&Behaviour::start_index_),
      updates_(&Behaviour::update_index_),
      late_updates_(&Behaviour::late_index_),
      fixed_updates_(&Behaviour::fixed_index_) {
  // The slot table must outlive the world's objects at exit: make it first.
  (void)LiveObjectCount();
}

World::~World() {
  // Process exit: the code callbacks would run may be gone already.
  FreeWithoutCallbacks();
}

// The lists and roots_ hold raw pointers into objects_, so they are emptied before the objects are
// freed. Destructors still run.
void World::FreeWithoutCallbacks() {
  starts_.Clear();
  updates_.Clear();
  late_updates_.Clear();
  fixed_updates_.Clear();
  roots_.clear();
  objects_.clear();
}

SceneObject* World::CreateObject(std::string name, bool held) {
  // The constructor is private and open to World as a friend, which std::make_unique is not.
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
  SceneObject* o = owned.get();
  // Must be set before RefreshActive below, or a held object would become active for a moment.
  o->hold_ = held;
  auto transform = std::make_unique<Transform>();
  // The Transform is wired by hand because Attach refuses one. Being pushed first makes it
  // component 0.
  transform->owner_ = o;
  o->transform_ = transform.get();
  o->components_.push_back(std::move(transform));
  o->scene_ = default_scene_;
  o->world_index_ = objects_.size();
  objects_.push_back(std::move(owned));
  Link(o->transform_, nullptr);
  RefreshActive(o);
  return o;
}

// Does not take the child out of an earlier list or refresh its activity; callers do both.
void World::Link(Transform* child, Transform* parent) {
  child->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(child);
}

void World::Unlink(Transform* child) {
  std::vector<Transform*>& siblings = child->parent_ ? child->parent_->children_ : roots_;
  // From the back: teardown removes the newest first, which makes this O(1).
  const auto it = std::find(siblings.rbegin(), siblings.rend(), child);
  // A reverse iterator's base() is one element further on. In [A, B, C] with B found, base() is C,
  // so std::next is needed to erase B.
  if (it != siblings.rend()) siblings.erase(std::next(it).base());
  child->parent_ = nullptr;
}

void World::RefreshActive(SceneObject* o) {
  const SceneObject* parent = o->Parent();
  // Active means switched on, not held, not being destroyed, and under an active parent or none.
  const bool want = o->active_self_ && !o->hold_ && !o->destroying_ && (!parent || parent->active_in_hierarchy_);
  // Descendants depend on this object only through this flag, so if it stays the same the walk can
  // stop here.
  if (want == o->active_in_hierarchy_) return;
  o->active_in_hierarchy_ = want;
  const ObjectRef self = o->Ref();

  // Awake and the other callbacks may add or remove components, so the loop runs over a snapshot
  // of references instead of the live list.
  std::vector<ObjectRef> behaviours;
  for (const auto& c : o->components_) {
    if (dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(c->Ref());
  }
  for (const ObjectRef& ref : behaviours) {
    if (auto* b = static_cast<Behaviour*>(ref.Get())) RefreshBehaviour(b);
  }
  if (!self.Get()) return;

  // Taken after this object's own callbacks, so children they added are included. Parents are thus
  // handled before their children.
  std::vector<ObjectRef> children;
  for (Transform* child : o->transform_->children_) children.push_back(child->sceneObject()->Ref());
  for (const ObjectRef& ref : children) {
    if (auto* child = static_cast<SceneObject*>(ref.Get())) RefreshActive(child);
  }
}

void World::RefreshBehaviour(Behaviour* b) {
  SceneObject* o = b->owner_;
  if (!o) return;
  const ObjectRef self = b->Ref();
  // enabled_ is not asked, so a disabled behaviour on an active object still gets Awake.
  if (o->active_in_hierarchy_ && !b->destroying_ && !b->awoken_) {
    // Set before the call, so a refresh nested inside Awake cannot run it twice.
    b->awoken_ = true;
    CallGuarded(*b, "Awake", [b] { b->Awake(); });
    if (!self.Get()) return;
  }
  // Nested refreshes inside the callbacks settle the state themselves; the
  // bound only guards against a pair of callbacks that undo each other forever.
  for (int i = 0; i < 4; ++i) {
    const bool want = o->active_in_hierarchy_ && b->enabled_ && !b->destroying_ && b->awoken_;
    if (want == b->live_) break;
    // Changed before the callback, so a nested refresh compares against the new state. If OnEnable
    // disables the behaviour, the nested call runs OnDisable and this loop then finds nothing left
    // to do.
    b->live_ = want;
    if (want) {
      // Must come before OnEnable: if that disables the behaviour, the nested Unregister has to be
      // the last word.
      Register(b);
      CallGuarded(*b, "OnEnable", [b] { b->OnEnable(); });
    } else {
      Unregister(b);
      CallGuarded(*b, "OnDisable", [b] { b->OnDisable(); });
    }
    if (!self.Get()) return;
  }
  // Routines stop when the object goes inactive; disabling only the behaviour leaves them running.
  if (!o->active_in_hierarchy_) RoutineScheduler::Get().StopAll(b);
}

void World::Register(Behaviour* b) {
  // A behaviour that has not started joins no update list, so no Update can come before its Start.
  if (!b->started_) {
    starts_.Add(b);
    return;
  }
  if (!(b->unused_ & Behaviour::kNoUpdate)) updates_.Add(b);
  if (!(b->unused_ & Behaviour::kNoLateUpdate)) late_updates_.Add(b);
  if (!(b->unused_ & Behaviour::kNoFixedUpdate)) fixed_updates_.Add(b);
}

// Clears all four lists without asking which ones hold it, so Remove has to accept a behaviour
// that is not in the list.
void World::Unregister(Behaviour* b) {
  starts_.Remove(b);
  updates_.Remove(b);
  late_updates_.Remove(b);
  fixed_updates_.Remove(b);
}

void World::MarkUnused(Behaviour* b, uint8_t callback) {
  // The bit stays set, so a later Register, such as after disabling and enabling, skips that list
  // too.
  b->unused_ |= callback;
  if (callback & Behaviour::kNoUpdate) updates_.Remove(b);
  if (callback & Behaviour::kNoLateUpdate) late_updates_.Remove(b);
  if (callback & Behaviour::kNoFixedUpdate) fixed_updates_.Remove(b);
}

void World::ResumeFrameCallbacks(Behaviour* b) {
  // One that has not started needs nothing here: RunStarts registers it after Start.
  if (b->live_ && b->started_) Register(b);
}

void World::RunStarts() {
  starts_.Drain([this](Behaviour* b) {
    starts_.Remove(b);
    if (b->started_ || !b->live_) return;
    // Set before Start, so disabling and enabling inside it cannot queue a second Start.
    b->started_ = true;
    const ObjectRef self = b->Ref();
    CallGuarded(*b, "Start", [b] { b->Start(); });
    // If Start disabled the behaviour it is left out here and joins the update lists when next
    // enabled.
    if (self.Get() && b->live_) Register(b);
  });
}

void World::RunFixedUpdates() {
  fixed_updates_.ForEach([](Behaviour* b) { CallGuarded(*b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
}

// No state check is needed per call: going inactive or disabled takes a behaviour off the list,
// and only started ones are added.
void World::RunUpdates() {
  updates_.ForEach([](Behaviour* b) { CallGuarded(*b, "Update", [b] { b->Update(); }); });
}

void World::RunLateUpdates() {
  late_updates_.ForEach([](Behaviour* b) { CallGuarded(*b, "LateUpdate", [b] { b->LateUpdate(); }); });
}

void World::DestroyObjectNow(SceneObject* o) {
  if (o->destroying_) return;
  std::vector<SceneObject*> tree;
  CollectTree(o, tree);
  // The whole tree is marked before any callback runs. Attach, SetParent and nested destroys then
  // refuse to touch it, which keeps the raw pointers in `tree` valid.
  for (SceneObject* each : tree) {
    each->destroying_ = true;
    for (const auto& c : each->components_) c->destroying_ = true;
  }
  // Everything below gets OnDisable first, then OnDestroy, as engines do.
  RefreshActive(o);
  for (SceneObject* each : tree) {
    for (std::size_t i = 0; i < each->components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(each->components_[i].get());
      if (!b) continue;
      RoutineScheduler::Get().StopAll(b);
      InvokeScheduler::Get().Cancel(*b, {});
      // A behaviour that never had Awake gets no OnDestroy either.
      if (!b->awoken_) continue;
      b->awoken_ = false;  // OnDestroy runs once even if a callback destroys again
      CallGuarded(*b, "OnDestroy", [b] { b->OnDestroy(); });
      RoutineScheduler::Get().StopAll(b);  // OnDestroy may have started one
    }
  }
  // Only the top is unlinked; the links inside the tree go with it, children freed before parents.
  Unlink(o->transform_);
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    SceneObject* each = *it;
    const std::size_t index = each->world_index_;
    std::unique_ptr<SceneObject> owned = std::move(objects_[index]);
    // Fills the gap with the last object instead of shifting the rest. Removing index 1 of 5 moves
    // the object at 4 to 1 and updates its world_index_. The list therefore does not keep creation
    // order.
    if (index + 1 != objects_.size()) {
      objects_[index] = std::move(objects_.back());
      objects_[index]->world_index_ = index;
    }
    objects_.pop_back();
    owned.reset();
  }
}

void World::DestroyComponentNow(Component* c) {
  SceneObject* o = c->owner_;
  if (dynamic_cast<Transform*>(c)) {
    Console::Error("Cannot destroy the Transform of '" + c->name() + "'; destroy the object instead");
    return;
  }
  if (c->destroying_ || !o || o->destroying_) return;
  c->destroying_ = true;
  const ObjectRef self = c->Ref();
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    // With destroying_ set, the behaviour no longer counts as live, so this runs OnDisable if it
    // was enabled and takes it off the lists.
    RefreshBehaviour(b);
    if (!self.Get()) return;
    RoutineScheduler::Get().StopAll(b);
    InvokeScheduler::Get().Cancel(*b, {});
    if (b->awoken_) {
      b->awoken_ = false;
      CallGuarded(*b, "OnDestroy", [b] { b->OnDestroy(); });
      // OnDestroy may have destroyed the whole object, and this component with it.
      if (!self.Get()) return;
      RoutineScheduler::Get().StopAll(b);
    }
  }
  auto& list = o->components_;
  // Searched only now, since callbacks may have changed the list. Moving the component out first
  // means it is freed after the list is whole again.
  const auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it == list.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
}

void World::ScheduleDestroy(Object* object, float delay) {
  if (!object) return;
  // The reference makes repeated requests harmless: once the object is gone, later entries find
  // null. A negative delay counts as 0.
  pending_destroys_.push_back(PendingDestroy{object->Ref(), Time::timeAsDouble() + std::max(delay, 0.0f)});
}

void World::RunDeferredDestroys() {
  for (int pass = 0; pass < kMaxDestroyPasses && !pending_destroys_.empty(); ++pass) {
    const double now = Time::timeAsDouble();
    due_destroys_.clear();
    // Splits the queue in place. With times 1, 9 and 2 and now at 2, the first and third become
    // due, the second moves to slot 0 and the size drops to 1.
    std::size_t out = 0;
    for (std::size_t i = 0; i < pending_destroys_.size(); ++i) {
      if (pending_destroys_[i].due <= now) {
        due_destroys_.push_back(pending_destroys_[i].object);
      } else {
        pending_destroys_[out++] = pending_destroys_[i];
      }
    }
    pending_destroys_.resize(out);
    if (due_destroys_.empty()) return;
    // Runs only after the split, because DestroyNow can queue more entries. Those without delay go
    // in the next pass; after the last pass they wait for the next call.
    for (std::size_t i = 0; i < due_destroys_.size(); ++i) {
      if (Object* o = due_destroys_[i].Get()) o->DestroyNow();
    }
  }
}

void World::DestroyAll() {
  // Objects created by OnDestroy callbacks are caught by the next pass.
  for (int pass = 0; pass < kMaxDestroyPasses && !objects_.empty(); ++pass) {
    // Newest root first, like unwinding what start-up built.
    std::vector<ObjectRef> roots;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) roots.push_back((*it)->sceneObject()->Ref());
    for (const ObjectRef& ref : roots) {
      if (auto* o = static_cast<SceneObject*>(ref.Get())) DestroyObjectNow(o);
    }
  }
  if (!objects_.empty()) {
    Console::Error("Objects kept being created while everything was destroyed; " + std::to_string(objects_.size()) +
                   " freed without callbacks");
    FreeWithoutCallbacks();
  }
  pending_destroys_.clear();
}

// Disabled behaviours on active objects are included; ForEachLiveBehaviour filters them out.
std::vector<ObjectRef> World::LiveBehaviourRefs() const {
  std::vector<ObjectRef> out;
  std::vector<SceneObject*> tree;
  for (Transform* root : roots_) CollectTree(root->sceneObject(), tree);
  for (SceneObject* o : tree) {
    if (!o->active_in_hierarchy_) continue;
    for (const auto& c : o->components_) {
      if (dynamic_cast<Behaviour*>(c.get())) out.push_back(c->Ref());
    }
  }
  return out;
}

void World::ForEachLiveBehaviour(const std::function<void(Behaviour&)>& fn) {
  for (const ObjectRef& ref : LiveBehaviourRefs()) {
    auto* b = static_cast<Behaviour*>(ref.Get());
    // Checked just before each call, since an earlier `fn` may have destroyed or disabled this
    // one.
    if (b && b->live_) fn(*b);
  }
}

}  // namespace engine
