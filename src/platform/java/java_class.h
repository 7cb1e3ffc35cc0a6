// A "Java" class of the stand-in bridge and the objects made from it.
//
// A class holds static methods, instance methods (both keyed by name and JNI
// descriptor) and static fields. Calls pick the method the way the bridge's
// typed call forms do: by name, by the kinds of the arguments and by the kind
// of result asked for; a null argument fits any reference parameter. Method
// tables are filled before the class is used and are read-only afterwards.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/java_descriptor.h"
#include "platform/java/java_value.h"

namespace engine::java {

class JavaClass : public std::enable_shared_from_this<JavaClass> {
 public:
  using StaticMethod = std::function<JavaValue(std::span<const JavaValue> args)>;
  using Method = std::function<JavaValue(JavaObject& self, std::span<const JavaValue> args)>;

  explicit JavaClass(std::string name) : name_(std::move(name)) {}

  // The dotted name ("com.example.Bridge").
  const std::string& name() const { return name_; }

  // Adds (or replaces) a method; a malformed descriptor is a programming error
  // of the registering code and throws std::invalid_argument.
  JavaClass& AddStatic(std::string name, std::string_view descriptor, StaticMethod body);
  JavaClass& AddMethod(std::string name, std::string_view descriptor, Method body);
  JavaClass& SetStaticField(std::string name, JavaValue value);

  // Method lookup by exact name and descriptor, as JNI's method-id queries.
  bool HasStaticMethod(std::string_view name, std::string_view descriptor) const;
  bool HasMethod(std::string_view name, std::string_view descriptor) const;

  // Throws JavaException when no method fits or the method itself throws.
  JavaValue CallStatic(std::string_view name, JavaType result, std::span<const JavaValue> args) const;
  JavaValue GetStatic(std::string_view field) const;

  // A new instance of this class (a method body hands it back as its result).
  std::shared_ptr<JavaObject> New() const;

 private:
  friend class JavaObject;

  struct Entry {
    std::string name;
    std::string descriptor;
    JavaDescriptor parsed;
    StaticMethod static_body;
    Method body;
  };

  static void Put(std::vector<Entry>& table, Entry entry);
  static const Entry* Find(const std::vector<Entry>& table, std::string_view name, std::string_view descriptor);
  const Entry& Select(const std::vector<Entry>& table, std::string_view kind, std::string_view name,
                      JavaType result, std::span<const JavaValue> args) const;
  JavaValue CheckResult(const Entry& entry, JavaValue value) const;

  std::string name_;
  std::vector<Entry> statics_;
  std::vector<Entry> methods_;
  std::map<std::string, JavaValue, std::less<>> fields_;
};

class JavaObject {
 public:
  explicit JavaObject(std::shared_ptr<const JavaClass> java_class) : class_(std::move(java_class)) {}

  const JavaClass& java_class() const { return *class_; }

  // Calls an instance method of the object's class; throws JavaException as CallStatic does.
  JavaValue Call(std::string_view name, JavaType result, std::span<const JavaValue> args);

  // Instance fields, free-form: the registering code decides what an object keeps.
  JavaValue Get(std::string_view field) const;
  void Set(std::string field, JavaValue value);

 private:
  std::shared_ptr<const JavaClass> class_;
  std::map<std::string, JavaValue, std::less<>> fields_;
};

}  // namespace engine::java
