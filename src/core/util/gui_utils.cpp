/*
 * Runs or draws an object's methods by matching their name prefixes against its type description,
 * and reads display names and descriptions from annotations. The two direct passes walk the
 * members in description order and invoke at once, while GetCallTestFunction packs the same
 * choices as CallTestFunction into actions for the caller to run later.
 */
#include "core/util/gui_utils.h"

#include "core/util/attributes.h"
#include "platform/gui/immediate_gui.h"

namespace Nox {
namespace {

// substr stops at the end of s, so a name shorter than the prefix compares unequal instead of
// throwing. TT_Draw does not match T_, because its second character is T.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string ButtonLabel(const engine::MemberInfo& m) {
  if (const auto* named = engine::FindAnnotation<NameAttribute>(m.annotations)) return named->name;
  std::string label = m.name;
  const std::string_view prefix = GUIUtils::Btn_Single_Func_Prefix;
  // Searching again from the same spot also removes repeats: TC_TC_Load becomes Load, and
  // TC_A_TC_B becomes A_B.
  for (auto at = label.find(prefix); at != std::string::npos; at = label.find(prefix, at)) label.erase(at, prefix.size());
  return label;
}

}  // namespace

std::string GUIUtils::GetTypeName(const engine::TypeInfo& t) {
  const auto* named = engine::FindAnnotation<NameAttribute>(t.annotations());
  return named ? named->name : t.fullName();
}

std::optional<std::string> GUIUtils::GetMethodName(const engine::MemberInfo& methodInfo) {
  const auto* named = engine::FindAnnotation<NameAttribute>(methodInfo.annotations);
  return named ? std::optional<std::string>(named->name) : std::nullopt;
}

std::optional<std::string> GUIUtils::GetMemberDesc(const engine::TypeInfo& t, std::string_view member) {
  const engine::MemberInfo* m = t.FindMember(member);
  return m ? GetMemberDesc(*m) : std::nullopt;
}

std::optional<std::string> GUIUtils::GetMemberDesc(const engine::MemberInfo& m) {
  const auto* desc = engine::FindAnnotation<DescAttribute>(m.annotations);
  return desc ? std::optional<std::string>(desc->des) : std::nullopt;
}

void GUIUtils::Button(std::string_view name, const std::function<void()>& action) {
  // The button is drawn even when action is empty; the test avoids the exception an empty
  // std::function throws.
  if (engine::ImmediateGui::Button(name) && action) action();
}

void GUIUtils::HLine(float height) { engine::ImmediateGui::Box(0.0f, height); }

void GUIUtils::VLine(float width) { engine::ImmediateGui::Box(width, 0.0f); }

void GUIUtils::CallTestFunction(const engine::TypeInfo& type, void* obj) {
  for (const engine::MemberInfo& m : type.members()) {
    if (!m.isMethod()) continue;
    if (StartsWith(m.name, Btn_Always_Func_Prefix)) {
      m.invoke(obj);
    } else if (StartsWith(m.name, Btn_Single_Func_Prefix)) {
      Button(ButtonLabel(m), [&] { m.invoke(obj); });
    }
  }
}

void GUIUtils::CallTestTopFunction(const engine::TypeInfo& type, void* obj) {
  for (const engine::MemberInfo& m : type.members()) {
    if (m.isMethod() && StartsWith(m.name, Btn_Customize_Fuc_Prefix)) m.invoke(obj);
  }
}

GUIUtils::TestActions GUIUtils::GetCallTestFunction(const engine::TypeInfo& type, void* obj) {
  TestActions actions;
  for (const engine::MemberInfo& m : type.members()) {
    if (!m.isMethod()) continue;
    if (StartsWith(m.name, Btn_Always_Func_Prefix)) {
      // obj is captured by value because the action outlives this call; the object must still
      // exist when it runs.
      actions[&m] = [obj](const engine::MemberInfo* op) { op->invoke(obj); };
    } else if (StartsWith(m.name, Btn_Single_Func_Prefix)) {
      // The action works on the member it is given, not the key it was stored under, so callers
      // pass the entry's own key.
      actions[&m] = [obj](const engine::MemberInfo* op) { Button(ButtonLabel(*op), [&] { op->invoke(obj); }); };
    }
  }
  return actions;
}

}  // namespace Nox
