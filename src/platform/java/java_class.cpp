/*
 * Implements method tables, typed calls and fields for the bridge's classes and objects. Values
 * and requested result kinds are turned into JNI descriptor tokens, and matching compares these
 * with the tokens parsed at registration. A call goes through Select to find the method, runs its
 * body, and passes the returned value through CheckResult. Static and instance calls share this
 * path and differ only in the table searched and the body run.
 */
#include "platform/java/java_class.h"

#include <algorithm>
#include <stdexcept>

namespace engine::java {
namespace {

std::string SlashName(std::string_view dotted) {
  std::string out(dotted);
  std::replace(out.begin(), out.end(), '.', '/');
  return out;
}

// "Lcom/x/Y;" for the class com.x.Y.
std::string ClassToken(std::string_view dotted) {
  std::string out;
  out.reserve(dotted.size() + 2);
  out.push_back('L');
  out.append(SlashName(dotted));
  out.push_back(';');
  return out;
}

// Class and array tokens are references; the rest are primitives or void.
bool IsReference(std::string_view token) { return !token.empty() && (token[0] == 'L' || token[0] == '['); }

// A null argument has an empty token and fits any reference parameter. Otherwise the tokens must
// be equal, or a reference must meet a java.lang.Object parameter. No other superclass is
// considered, and numbers aren't widened: an int32_t doesn't fit "J". No value yields an array
// token, so an array parameter accepts only null.
bool ArgumentFits(const JavaValue& arg, std::string_view param) {
  const std::string token = DescriptorTokenOf(arg);
  if (token.empty()) return IsReference(param);
  return token == param || (IsReference(token) && param == "Ljava/lang/Object;");
}

// Object needs its own case because its token is a bare "L", which equals no parsed token. It
// accepts any reference result, strings and arrays included, whereas String accepts only a method
// declared to return java.lang.String.
bool ResultFits(JavaType result, std::string_view token) {
  if (result == JavaType::Object) return IsReference(token);
  return DescriptorTokenOf(result) == token;
}

// Text for error messages, not a valid descriptor: an int and a null with a Boolean result give
// "(Inull)Z".
std::string Signature(JavaType result, std::span<const JavaValue> args) {
  std::string out = "(";
  for (const JavaValue& a : args) {
    const std::string token = DescriptorTokenOf(a);
    out += token.empty() ? "null" : token;
  }
  out += ")";
  out += DescriptorTokenOf(result);
  return out;
}

}  // namespace

// An empty token means null, whether the value holds nothing or holds an empty object pointer.
// Callers must test for it before comparing tokens.
std::string DescriptorTokenOf(const JavaValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool) const { return "Z"; }
    std::string operator()(int32_t) const { return "I"; }
    std::string operator()(int64_t) const { return "J"; }
    std::string operator()(float) const { return "F"; }
    std::string operator()(double) const { return "D"; }
    std::string operator()(const std::string&) const { return "Ljava/lang/String;"; }
    std::string operator()(const std::shared_ptr<JavaObject>& o) const {
      return o ? ClassToken(o->java_class().name()) : std::string();
    }
  };
  return std::visit(Visitor{}, value);
}

std::string_view DescriptorTokenOf(JavaType type) {
  switch (type) {
    case JavaType::Void: return "V";
    case JavaType::Boolean: return "Z";
    case JavaType::Int: return "I";
    case JavaType::Long: return "J";
    case JavaType::Float: return "F";
    case JavaType::Double: return "D";
    case JavaType::String: return "Ljava/lang/String;";
    case JavaType::Object: return "L";
  }
  // Reached only by a value outside the listed enumerators.
  return "V";
}

void JavaClass::Put(std::vector<Entry>& table, Entry entry) {
  for (Entry& e : table) {
    if (e.name == entry.name && e.descriptor == entry.descriptor) {
      // Replaced in place, so the method keeps its position, which decides between overloads in
      // Select.
      e = std::move(entry);
      return;
    }
  }
  table.push_back(std::move(entry));
}

JavaClass& JavaClass::AddStatic(std::string name, std::string_view descriptor, StaticMethod body) {
  // Parsed before the table is touched, so a malformed descriptor leaves the class unchanged.
  auto parsed = ParseJavaDescriptor(descriptor);
  if (!parsed) throw std::invalid_argument("malformed Java method descriptor '" + std::string(descriptor) + "'");
  Put(statics_, Entry{std::move(name), std::string(descriptor), std::move(*parsed), std::move(body), {}});
  return *this;
}

JavaClass& JavaClass::AddMethod(std::string name, std::string_view descriptor, Method body) {
  auto parsed = ParseJavaDescriptor(descriptor);
  if (!parsed) throw std::invalid_argument("malformed Java method descriptor '" + std::string(descriptor) + "'");
  Put(methods_, Entry{std::move(name), std::string(descriptor), std::move(*parsed), {}, std::move(body)});
  return *this;
}

JavaClass& JavaClass::SetStaticField(std::string name, JavaValue value) {
  fields_.insert_or_assign(std::move(name), std::move(value));
  return *this;
}

// The pointer aims into the vector, so adding a method to that table may invalidate it.
const JavaClass::Entry* JavaClass::Find(const std::vector<Entry>& table, std::string_view name,
                                        std::string_view descriptor) {
  for (const Entry& e : table)
    if (e.name == name && e.descriptor == descriptor) return &e;
  return nullptr;
}

bool JavaClass::HasStaticMethod(std::string_view name, std::string_view descriptor) const {
  return Find(statics_, name, descriptor) != nullptr;
}

bool JavaClass::HasMethod(std::string_view name, std::string_view descriptor) const {
  return Find(methods_, name, descriptor) != nullptr;
}

// The first fitting entry wins, not the most specific. If "(Ljava/lang/Object;)V" was added before
// "(Ljava/lang/String;)V", a string argument selects the Object version; added the other way
// round, it selects the String one. Register narrower overloads first.
const JavaClass::Entry& JavaClass::Select(const std::vector<Entry>& table, std::string_view kind,
                                          std::string_view name, JavaType result,
                                          std::span<const JavaValue> args) const {
  for (const Entry& e : table) {
    if (e.name != name || e.parsed.params.size() != args.size() || !ResultFits(result, e.parsed.result)) continue;
    bool fits = true;
    for (size_t i = 0; i < args.size() && fits; ++i) fits = ArgumentFits(args[i], e.parsed.params[i]);
    if (fits) return e;
  }
  throw JavaException("java.lang.NoSuchMethodError: no " + std::string(kind) + " method with name='" +
                      std::string(name) + "' signature='" + Signature(result, args) + "' in class " +
                      ClassToken(name_));
}

// Holds a body to its declared descriptor, not to the kind the caller asked for. A void method's
// value is discarded, null passes for any reference, and any reference passes for
// java.lang.Object. A body declared "J" that returns an int32_t throws.
JavaValue JavaClass::CheckResult(const Entry& entry, JavaValue value) const {
  const std::string& want = entry.parsed.result;
  if (want == "V") return {};
  const std::string got = DescriptorTokenOf(value);
  if (got == want || (got.empty() && IsReference(want)) || (IsReference(got) && want == "Ljava/lang/Object;"))
    return value;
  throw JavaException("java.lang.ClassCastException: " + name_ + "." + entry.name + entry.descriptor +
                      " returned " + (got.empty() ? std::string("a value of no type") : got));
}

JavaValue JavaClass::CallStatic(std::string_view name, JavaType result, std::span<const JavaValue> args) const {
  const Entry& e = Select(statics_, "static", name, result, args);
  // The entry is a reference into the table, so the body must not add static methods to this class
  // while it runs.
  return CheckResult(e, e.static_body(args));
}

JavaValue JavaClass::GetStatic(std::string_view field) const {
  auto it = fields_.find(field);
  if (it == fields_.end())
    throw JavaException("java.lang.NoSuchFieldError: no static field '" + std::string(field) + "' in class " +
                        ClassToken(name_));
  return it->second;
}

// The class must already be owned by a shared_ptr, or shared_from_this throws. The object shares
// that ownership, so its class lives at least as long as it does.
std::shared_ptr<JavaObject> JavaClass::New() const { return std::make_shared<JavaObject>(shared_from_this()); }

JavaValue JavaObject::Call(std::string_view name, JavaType result, std::span<const JavaValue> args) {
  const JavaClass::Entry& e = class_->Select(class_->methods_, "non-static", name, result, args);
  return class_->CheckResult(e, e.body(*this, args));
}

JavaValue JavaObject::Get(std::string_view field) const {
  auto it = fields_.find(field);
  // An unset instance field reads as null, whereas a missing static field throws in GetStatic.
  return it == fields_.end() ? JavaValue{} : it->second;
}

void JavaObject::Set(std::string field, JavaValue value) { fields_.insert_or_assign(std::move(field), std::move(value)); }

}  // namespace engine::java
