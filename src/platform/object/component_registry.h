// Component types by full name: made at run time (templates, adding a
// component by a name found in data, the scripts' get-component-by-name),
// tested for "is this type or derived from it", and described by their
// serialized fields so templates and Instantiate copy them the same way.
//
//   void Mover::RegisterType() {
//     NOX_COMPONENT(Mover, "Game.Mover", engine::Behaviour)
//         .Field("speed", &Mover::speed)
//         .Ref("target", &Mover::target);
//   }
//
// The statement belongs in a function: the type's `static void RegisterType()`,
// called from its library's registration function (RegisterCoreTypes() and
// the like), which start-up calls once. A static object at namespace scope
// would be dropped by the static-library link wherever nothing else in its
// file is used, so the macro does not compile there. Registering the same
// type again under its name does nothing, so a type may register its bases.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/object/object.h"

namespace engine {

class Component;

// One reference inside a structured field: the object, and for an asset the
// shared owner that keeps it loaded.
struct FieldReference {
  Object* object = nullptr;
  std::shared_ptr<Object> shared;
};
// Turns one reference node of a structured field's JSON into its target:
// {"asset": path}, {"object": path[, "component": type]}, {"ref": n} (an
// index into the references a copy was read with), null for none.
using ReferenceResolver = std::function<FieldReference(const nlohmann::json& node)>;

struct FieldInfo {
  // Structured fields are lists or records that hold references among values.
  enum class Kind { Value, Reference, ReferenceList, Structured };
  std::string name;
  Kind kind = Kind::Value;
  // Value fields: the field as JSON, and setting it from JSON (false, field
  // untouched, when the JSON does not fit the field's type).
  std::function<nlohmann::json(const Component&)> get;
  std::function<bool(Component&, const nlohmann::json&)> set;
  // Reference fields: the engine object referred to (null when none or gone),
  // and pointing it elsewhere (false when the object is not of the field's type).
  std::function<Object*(const Component&)> get_ref;
  std::function<bool(Component&, Object*)> set_ref;
  // Structured fields: the field as JSON with every reference written as
  // {"ref": n}, n indexing `refs`; and setting it from such JSON (or the
  // stored form), each reference node turned into its target by `resolve`.
  std::function<nlohmann::json(const Component&, std::vector<FieldReference>& refs)> get_structured;
  std::function<bool(Component&, const nlohmann::json&, const ReferenceResolver& resolve)> set_structured;
  // Reference lists: every entry in order (null for none or gone) and
  // replacing the list (false, list untouched, when an entry is not of the
  // field's type). A list of records has one entry per member and record,
  // record after record, members in the order of `record_members`; a plain
  // list has no members.
  std::vector<std::string> record_members;
  std::function<std::vector<Object*>(const Component&)> get_refs;
  std::function<bool(Component&, const std::vector<Object*>&)> set_refs;
  // Records that also carry a text (a view's named parts): the member's
  // name, every record's text in order, and setting them on the records
  // there are (replacing the references keeps each record's text).
  std::string record_text;
  std::function<std::vector<std::string>(const Component&)> get_texts;
  std::function<void(Component&, const std::vector<std::string>&)> set_texts;
};

// One reference member of a record that a reference-record list holds.
template <class R, class U>
struct RecordRef {
  std::string name;
  Handle<U> R::*member;
};

// Shared ownership of an asset that a shared pointer already owns (assets
// loaded from files and templates), else null.
template <class U>
std::shared_ptr<const U> SharedAsset(const Object* object) {
  const U* typed = dynamic_cast<const U*>(object);
  if (!typed) return nullptr;
  return std::static_pointer_cast<const U>(typed->weak_from_this().lock());
}

class ComponentType {
 public:
  const std::string& name() const { return name_; }
  // Null for a root type or a base that was never registered.
  const ComponentType* base() const;
  bool CanCreate() const { return static_cast<bool>(factory_); }
  std::unique_ptr<Component> Create() const;
  // Whether `component` is of this type or of a type derived from it.
  bool IsInstance(const Component* component) const { return component && is_instance_(component); }
  // Whether this type is `other` or derives from it.
  bool IsA(const ComponentType* other) const;
  // This type's fields after those of its bases.
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* FindField(std::string_view field) const;
  // The value a freshly made component holds (null for reference fields and
  // types that cannot be made).
  nlohmann::json DefaultValue(std::string_view field) const;

 private:
  friend class ComponentRegistry;
  template <class T>
  friend class ComponentTypeBuilder;
  std::string name_;
  std::type_index type_;
  std::type_index base_type_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::function<bool(const Component*)> is_instance_;
  std::vector<FieldInfo> fields_;
  mutable std::unique_ptr<nlohmann::json> defaults_;  // made on first use

  ComponentType(std::string name, std::type_index type, std::type_index base)
      : name_(std::move(name)), type_(type), base_type_(base) {}
};

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType* type) : type_(type) {}

  // A field held in a member that nlohmann-json converts.
  template <class M>
  ComponentTypeBuilder& Field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [member](const Component& c) { return nlohmann::json(static_cast<const T&>(c).*member); };
    f.set = [member](Component& c, const nlohmann::json& j) {
      M value;
      if (!Read(j, value)) return false;
      static_cast<T&>(c).*member = std::move(value);
      return true;
    };
    type_->fields_.push_back(std::move(f));
    return *this;
  }

  // A field behind accessors (state whose change has effects, like `enabled`).
  template <class V>
  ComponentTypeBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
    using Plain = std::remove_cvref_t<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.get = [getter](const Component& c) { return nlohmann::json((static_cast<const T&>(c).*getter)()); };
    f.set = [setter](Component& c, const nlohmann::json& j) {
      Plain value;
      if (!Read(j, value)) return false;
      (static_cast<T&>(c).*setter)(std::move(value));
      return true;
    };
    type_->fields_.push_back(std::move(f));
    return *this;
  }

  // A list or record holding references (see FieldInfo::get_structured).
  ComponentTypeBuilder& Structured(
      std::string name, std::function<nlohmann::json(const T&, std::vector<FieldReference>&)> get,
      std::function<bool(T&, const nlohmann::json&, const ReferenceResolver&)> set) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldInfo::Kind::Structured;
    f.get_structured = [get](const Component& c, std::vector<FieldReference>& refs) {
      return get(static_cast<const T&>(c), refs);
    };
    f.set_structured = [set](Component& c, const nlohmann::json& j, const ReferenceResolver& resolve) {
      try {
        return set(static_cast<T&>(c), j, resolve);
      } catch (const nlohmann::json::exception&) {
        return false;
      }
    };
    type_->fields_.push_back(std::move(f));
    return *this;
  }

  // A weak reference to another engine object (an object of the same tree,
  // or an asset).
  template <class U>
  ComponentTypeBuilder& Ref(std::string name, Handle<U> T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldInfo::Kind::Reference;
    f.get_ref = [member](const Component& c) -> Object* { return (static_cast<const T&>(c).*member).Get(); };
    f.set_ref = [member](Component& c, Object* o) {
      U* typed = o ? dynamic_cast<U*>(o) : nullptr;
      if (o && !typed) return false;
      static_cast<T&>(c).*member = Handle<U>(typed);
      return true;
    };
    type_->fields_.push_back(std::move(f));
    return *this;
  }

  // A list of weak references.
  template <class U>
  ComponentTypeBuilder& RefList(std::string name, std::vector<Handle<U>> T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldInfo::Kind::ReferenceList;
    f.get_refs = [member](const Component& c) {
      std::vector<Object*> out;
      for (const Handle<U>& h : static_cast<const T&>(c).*member) out.push_back(h.Get());
      return out;
    };
    f.set_refs = [member](Component& c, const std::vector<Object*>& objects) {
      std::vector<Handle<U>> list;
      for (Object* o : objects) {
        U* typed = o ? dynamic_cast<U*>(o) : nullptr;
        if (o && !typed) return false;
        list.emplace_back(typed);
      }
      static_cast<T&>(c).*member = std::move(list);
      return true;
    };
    type_->fields_.push_back(std::move(f));
    return *this;
  }

  // A list of assets the component keeps alive; only assets that are
  // already shared (loaded ones) can enter it.
  template <class U>
  ComponentTypeBuilder& AssetList(std::string name, std::vector<std::shared_ptr<const U>> T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldInfo::Kind::ReferenceList;
    f.get_refs = [member](const Component& c) {
      std::vector<Object*> out;
      for (const auto& a : static_cast<const T&>(c).*member) out.push_back(const_cast<U*>(a.get()));
      return out;
    };
    f.set_refs = [member](Component& c, const std::vector<Object*>& objects) {
      std::vector<std::shared_ptr<const U>> list;
      for (Object* o : objects) {
        std::shared_ptr<const U> shared = SharedAsset<U>(o);
        if (o && !shared) return false;
        list.push_back(std::move(shared));
      }
      static_cast<T&>(c).*member = std::move(list);
      return true;
    };
    type_->fields_.push_back(std::move(f));
    return *this;
  }

  // A list of records of a text member and weak references.
  template <class R, class... U>
  ComponentTypeBuilder& NamedRefRecords(std::string name, std::vector<std::unique_ptr<R>> T::*member,
                                        std::string textName, std::string R::*text, RecordRef<R, U>... members) {
    RefRecords(std::move(name), member, members...);
    FieldInfo& f = type_->fields_.back();
    f.record_text = std::move(textName);
    f.get_texts = [member, text](const Component& c) {
      std::vector<std::string> out;
      for (const auto& record : static_cast<const T&>(c).*member) out.push_back(record ? (*record).*text : "");
      return out;
    };
    f.set_texts = [member, text](Component& c, const std::vector<std::string>& texts) {
      auto& list = static_cast<T&>(c).*member;
      for (size_t i = 0; i < list.size() && i < texts.size(); ++i)
        if (list[i]) (*list[i]).*text = texts[i];
    };
    f.set_refs = [refs = std::move(f.set_refs), get = f.get_texts, put = f.set_texts](
                     Component& c, const std::vector<Object*>& objects) {
      const std::vector<std::string> kept = get(c);
      if (!refs(c, objects)) return false;
      put(c, kept);
      return true;
    };
    return *this;
  }

  // A list of records (held by unique pointer) whose members are weak references.
  template <class R, class... U>
  ComponentTypeBuilder& RefRecords(std::string name, std::vector<std::unique_ptr<R>> T::*member,
                                   RecordRef<R, U>... members) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldInfo::Kind::ReferenceList;
    (f.record_members.push_back(members.name), ...);
    f.get_refs = [member, members...](const Component& c) {
      std::vector<Object*> out;
      for (const auto& record : static_cast<const T&>(c).*member) {
        if (!record) {
          for (size_t i = 0; i < sizeof...(U); ++i) out.push_back(nullptr);
          continue;
        }
        (out.push_back(((*record).*(members.member)).Get()), ...);
      }
      return out;
    };
    f.set_refs = [member, members...](Component& c, const std::vector<Object*>& objects) {
      constexpr size_t width = sizeof...(U);
      if (width == 0 || objects.size() % width != 0) return false;
      std::vector<std::unique_ptr<R>> list;
      for (size_t at = 0; at < objects.size(); at += width) {
        auto record = std::make_unique<R>();
        size_t i = at;
        bool fits = true;
        auto take = [&](const auto& m) {
          using Target = typename std::remove_cvref_t<decltype(((*record).*(m.member)))>::element_type;
          Object* o = objects[i++];
          Target* typed = o ? dynamic_cast<Target*>(o) : nullptr;
          if (o && !typed) fits = false;
          (*record).*(m.member) = typed;
        };
        (take(members), ...);
        if (!fits) return false;
        list.push_back(std::move(record));
      }
      static_cast<T&>(c).*member = std::move(list);
      return true;
    };
    type_->fields_.push_back(std::move(f));
    return *this;
  }

 private:
  template <class V>
  static bool Read(const nlohmann::json& j, V& out) {
    try {
      j.get_to(out);
      return true;
    } catch (const nlohmann::json::exception&) {
      return false;
    }
  }

  ComponentType* type_;
};

class ComponentRegistry {
 public:
  template <class T, class Base>
  static ComponentTypeBuilder<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Base, T> || std::is_same_v<Base, T>);
    std::function<std::unique_ptr<Component>()> factory;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    auto is_instance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    return ComponentTypeBuilder<T>(Add(std::move(name), typeid(T), std::is_same_v<Base, T> ? typeid(void) : typeid(Base),
                                       std::move(factory), std::move(is_instance)));
  }

  static const ComponentType* Find(std::string_view name);
  // The registered type of `component`'s dynamic type, else null.
  static const ComponentType* TypeOf(const Component& component);
  template <class T>
  static const ComponentType* Of() {
    return ByTypeIndex(typeid(T));
  }
  // Every registered type, by name.
  static std::vector<const ComponentType*> All();
  // Whether `type` names a registered type that is `base` or derives from it.
  static bool IsA(std::string_view type, std::string_view base);
  // The registered name of `component`'s type, else its demangled C++ name
  // (for diagnostics).
  static std::string DisplayName(const Component& component);

 private:
  friend class ComponentType;
  static ComponentType* Add(std::string name, std::type_index type, std::type_index base,
                            std::function<std::unique_ptr<Component>()> factory,
                            std::function<bool(const Component*)> is_instance);
  static const ComponentType* ByTypeIndex(std::type_index type);
};

}  // namespace engine

// Registers TYPE under FULL_NAME with its base; chain .Field/.Property/.Ref after
// it. An expression statement, so it only compiles inside a function body.
#define NOX_COMPONENT(TYPE, FULL_NAME, BASE) \
  static_cast<void>(0), ::engine::ComponentRegistry::Register<TYPE, BASE>(FULL_NAME)
