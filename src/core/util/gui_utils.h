// Immediate-mode GUI helpers for the framework's test panels: buttons, rules,
// display names from annotations, and test objects whose public operations
// become buttons or automatic calls by name prefix:
//   "T_"  called on every GUI pass,
//   "TC_" drawn as a button (its Nox.NameAttribute name, else its name without
//         "TC_") and called when clicked,
//   "TT_" called whenever the caller asks (CallTestTopFunction).
// Objects are known through their type description (engine::DescribeType);
// an operation that takes arguments cannot be called this way and throws.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/reflection/type_info.h"

namespace Nox {

class GUIUtils {
 public:
  static constexpr const char* Btn_Single_Func_Prefix = "TC_";
  static constexpr const char* Btn_Always_Func_Prefix = "T_";
  static constexpr const char* Btn_Customize_Fuc_Prefix = "TT_";

  // The type's own NameAttribute name, else its full name.
  static std::string GetTypeName(const engine::TypeInfo& t);
  static std::optional<std::string> GetMethodName(const engine::MemberInfo& methodInfo);
  // The DescAttribute text of the first member of `t` named `member`.
  static std::optional<std::string> GetMemberDesc(const engine::TypeInfo& t, std::string_view member);
  static std::optional<std::string> GetMemberDesc(const engine::MemberInfo& m);

  static void Button(std::string_view name, const std::function<void()>& action);
  static void HLine(float height);
  static void VLine(float width);

  template <class T>
  static void CallTestFunction(T& obj) {
    CallTestFunction(Describe(obj), Address(obj));
  }
  template <class T>
  static void CallTestTopFunction(T& obj) {
    CallTestTopFunction(Describe(obj), Address(obj));
  }
  using TestActions = std::map<const engine::MemberInfo*, std::function<void(const engine::MemberInfo*)>>;
  template <class T>
  static TestActions GetCallTestFunction(T& obj) {
    return GetCallTestFunction(Describe(obj), Address(obj));
  }

  static void CallTestFunction(const engine::TypeInfo& type, void* obj);
  static void CallTestTopFunction(const engine::TypeInfo& type, void* obj);
  static TestActions GetCallTestFunction(const engine::TypeInfo& type, void* obj);

 private:
  template <class T>
  static const engine::TypeInfo& Describe(const T& obj) {
    const engine::TypeInfo* info = engine::TypeInfo::OfObject(obj);
    if (!info) throw std::invalid_argument("GUIUtils: the object's type is not described");
    return *info;
  }
  // The address the description's operations expect: the most derived object.
  template <class T>
  static void* Address(T& obj) {
    if constexpr (std::is_polymorphic_v<T>) {
      return dynamic_cast<void*>(&obj);
    } else {
      return &obj;
    }
  }
};

}  // namespace Nox
