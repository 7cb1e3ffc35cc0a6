// Run-time descriptions of classes: full name, annotations, and the public
// operations and members that tools list and call by name. A class lists its
// own operations after those it inherits (the order tools show them in);
// calling an operation that takes arguments without any fails.
//
//   engine::DescribeType<Panel>("Game.Panel")
//       .Annotate(std::make_shared<Label>("Panel"))
//       .Method("T_Reset", &Panel::T_Reset)
//       .Annotate(...)                        // annotates the entry before it
//       .Member("speed");                     // a field or property by name
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/reflection/annotation.h"

namespace engine {

// A public field, property or operation.
struct MemberInfo {
  enum class Kind { Field, Method };
  std::string name;
  Kind kind = Kind::Field;
  int parameterCount = 0;
  bool isStatic = false;
  Annotations annotations;
  // Operations: calls it on the object (ignored for statics) with no arguments.
  std::function<void(void* object)> invoke;

  bool isMethod() const { return kind == Kind::Method; }
};

class TypeInfo {
 public:
  const std::string& fullName() const { return full_name_; }
  // Annotations of the class itself (not inherited).
  const Annotations& annotations() const { return annotations_; }
  // Inherited members first, then this class's own, in declaration order.
  const std::vector<MemberInfo>& members() const { return members_; }
  // The first member of that name, else null.
  const MemberInfo* FindMember(std::string_view name) const;

  template <class T>
  static const TypeInfo* Of() {
    return Find(typeid(T));
  }
  // The description of the object's dynamic type.
  template <class T>
  static const TypeInfo* OfObject(const T& object) {
    return Find(typeid(object));
  }
  static const TypeInfo* Find(std::type_index type);

  // The description of `type`, made empty on first use (see the Describe helpers).
  static TypeInfo& Add(std::type_index type, std::string fullName);

 private:
  template <class T>
  friend class TypeBuilder;
  std::string full_name_;
  Annotations annotations_;
  std::vector<MemberInfo> members_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Takes the base's members (describe the base first).
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo* base = TypeInfo::Of<B>();
    if (!base) return *this;
    for (const MemberInfo& m : base->members()) {
      MemberInfo copy = m;
      if (m.isMethod() && !m.isStatic) {
        copy.invoke = [inner = m.invoke](void* object) { inner(static_cast<B*>(static_cast<T*>(object))); };
      }
      info_.members_.push_back(std::move(copy));
    }
    return *this;
  }

  // Annotates the entry added last, or the class before any entry.
  TypeBuilder& Annotate(std::shared_ptr<const Annotation> annotation) {
    (annotating_type_ ? info_.annotations_ : info_.members_.back().annotations).push_back(std::move(annotation));
    return *this;
  }

  template <class R, class C, class... A>
  TypeBuilder& Method(std::string name, R (C::*fn)(A...)) {
    return Add(std::move(name), MemberInfo::Kind::Method, sizeof...(A), false, [fn](void* object) {
      if constexpr (sizeof...(A) == 0) {
        (static_cast<T*>(object)->*fn)();
      } else {
        (void)fn;  // only calls without arguments are made through here
        throw std::invalid_argument("parameter count mismatch");
      }
    });
  }
  template <class R, class... A>
  TypeBuilder& StaticMethod(std::string name, R (*fn)(A...)) {
    return Add(std::move(name), MemberInfo::Kind::Method, sizeof...(A), true, [fn](void*) {
      if constexpr (sizeof...(A) == 0) {
        fn();
      } else {
        (void)fn;  // only calls without arguments are made through here
        throw std::invalid_argument("parameter count mismatch");
      }
    });
  }
  TypeBuilder& Member(std::string name) { return Add(std::move(name), MemberInfo::Kind::Field, 0, false, nullptr); }

 private:
  TypeBuilder& Add(std::string name, MemberInfo::Kind kind, int parameters, bool isStatic,
                   std::function<void(void*)> invoke) {
    info_.members_.push_back({std::move(name), kind, parameters, isStatic, {}, std::move(invoke)});
    annotating_type_ = false;
    return *this;
  }

  TypeInfo& info_;
  bool annotating_type_ = true;
};

// Describes T once (start-up code); a second call for T adds to the first.
template <class T>
TypeBuilder<T> DescribeType(std::string fullName) {
  return TypeBuilder<T>(TypeInfo::Add(typeid(T), std::move(fullName)));
}

}  // namespace engine
