// The root of every engine object (scene objects, components, assets) and the
// weak reference that everything outside the owner holds.
//
// An object takes a slot in a process-wide table when it is made and gives it
// back when it is freed; the slot's generation then moves on, so every
// `ObjectRef` to it reads as null from that moment on. Slots live in fixed
// chunks that never move: resolving a reference is two loads and a compare.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Object;

struct ObjectRef {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;

  // The object while it lives, else null.
  Object* Get() const;
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  bool operator==(const ObjectRef&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the life of the process, never reused (engines hand these to scripts).
  int32_t GetInstanceID() const { return instance_id_; }
  ObjectRef Ref() const { return {slot_, generation_}; }

  // Components answer their scene object's name (and rename it), as engines do.
  virtual const std::string& name() const { return name_; }
  virtual void set_name(std::string name) { name_ = std::move(name); }

  // Destroys `object` at the end of the frame once `delay` seconds of scaled
  // time have passed; until then it stays fully alive. Null is ignored.
  static void Destroy(Object* object, float delay = 0.0f);
  // Destroys `object` now, callbacks included. Never from inside the
  // object's own callback (the caller's frame would outlive it).
  static void DestroyImmediate(Object* object);

 protected:
  // What destroying means for this kind of object; the default refuses
  // (kinds not owned by the object world are freed by their owners).
  virtual void DestroyNow();

 private:
  friend class World;
  uint32_t slot_;
  uint32_t generation_;
  int32_t instance_id_;
  std::string name_;
};

// A typed weak reference: null once the object is freed.
template <class T>
class Handle {
 public:
  using element_type = T;
  Handle() = default;
  Handle(T* object) : ref_(object ? object->Ref() : ObjectRef{}) {}  // NOLINT(google-explicit-constructor)

  T* Get() const { return static_cast<T*>(ref_.Get()); }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return ref_.IsAlive(); }
  const ObjectRef& ref() const { return ref_; }
  bool operator==(const Handle&) const = default;

 private:
  ObjectRef ref_;
};

// Number of objects alive now (tests use it to find leaks).
std::size_t LiveObjectCount();

}  // namespace engine
