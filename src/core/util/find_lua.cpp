// The scripts' view of UI: each operation takes its parent as a scene object
// or a transform (the overload is chosen by the first argument). Scripts have
// no type objects, so the by-type forms take the registered type's name.
#include <optional>

#include "core/util/ui.h"
#include "core/util/util_bindings.h"
#include "platform/lua/lua_bind.h"

namespace {

using engine::Component;
using engine::SceneObject;
using engine::Transform;
using Names = std::optional<UI::Path>;

// An absent path becomes null, while a present but empty one still gives a real pointer. The
// pointer looks into the optional itself, so it must not outlive the caller's argument.
const UI::Path* PathOf(const Names& names) { return names ? &*names : nullptr; }

const engine::ComponentType* TypeNamed(std::string_view name) { return engine::ComponentRegistry::Find(name); }

// P is the parent type, and C++ picks the UI overload from const P*. A form added here therefore
// needs a UI overload for both parent types that BindFindClasses uses.
template <class P>
void BindForms(engine::lua::ClassBinder<UI>& ui) {
  ui.Static("FindTransform", [](const P* parent, std::string_view name) { return UI::FindTransform(parent, name); })
      .Static("FindTransformByPath",
              [](const P* parent, const Names& names) { return UI::FindTransformByPath(parent, PathOf(names)); })
      .Static("FindSceneObject",
              [](const P* parent, std::string_view name) { return UI::FindSceneObject(parent, name); })
      .Static("FindSceneObjectByPath",
              [](const P* parent, const Names& names) { return UI::FindSceneObjectByPath(parent, PathOf(names)); })
      .Static("FindComponentByType",
              [](const P* parent, std::string_view name, std::string_view type) -> Component* {
                // TypeNamed's answer is passed on as it is, so UI decides what an unregistered
                // type name yields.
                return UI::FindComponentByType(parent, name, TypeNamed(type));
              })
      .Static("FindComponentByTypeName",
              [](const P* parent, std::string_view name, std::string_view type) {
                return UI::FindComponentByTypeName(parent, name, type);
              })
      .Static("FindComponentByPathAndType",
              [](const P* parent, const Names& names, std::string_view type) {
                return UI::FindComponentByPathAndType(parent, PathOf(names), TypeNamed(type));
              })
      .Static("FindComponentByPathAndTypeName", [](const P* parent, const Names& names, std::string_view type) {
        // The type stays text here, with no registry lookup on this side, unlike the form above.
        return UI::FindComponentByPathAndTypeName(parent, PathOf(names), type);
      });
}

}  // namespace

void BindFindClasses() {
  auto ui = engine::lua::Bind<UI>("UI");
  // Both calls use the same binder, so the second adds transform overloads under names already
  // bound for scene objects.
  BindForms<SceneObject>(ui);
  BindForms<Transform>(ui);
}
