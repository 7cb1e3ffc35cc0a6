// engine.Object, engine.SceneObject, engine.Component, engine.Behaviour and
// engine.Transform. Vectors cross as separate numbers.
#include <stdexcept>

#include "platform/assets/template.h"
#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_bind.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "platform/object/transform.h"

// Each class is bound after the base it names with Base. A Property given one lambda has only a
// getter, so scripts can read it but not assign it.
void engine::lua::BindObjectClasses() {
  Bind<Object>("engine.Object")
      .Property("name", [](Object& o) { return o.name(); }, [](Object& o, std::string name) { o.set_name(name); })
      .Static("Destroy", [](Object* object) { Object::Destroy(object); })
      .Static("Destroy", [](Object* object, float delay) { Object::Destroy(object, delay); })
      .Static("DestroyImmediate", [](Object* object) { Object::DestroyImmediate(object); })
      // A copy of a scene object (a component's object), or a template's new
      // object tree; below `parent` when given.
      .Static(
          "Instantiate",
          [](Object* original, Transform* parent) -> SceneObject* {
            // The three casts pick the kind of copy at run time. A null original fails all of them
            // and ends at the throw, unlike SceneObject::Instantiate, which logs and returns null.
            if (const auto* tree = dynamic_cast<const Template*>(original)) return tree->Instantiate(parent);
            // worldPositionStays keeps its default of false, so a copy made under a parent keeps
            // the original's local values.
            if (const auto* object = dynamic_cast<const SceneObject*>(original))
              return SceneObject::Instantiate(object, parent);
            // The component's whole object is copied, and the caller gets the new scene object,
            // not the matching component on it.
            if (const auto* component = dynamic_cast<const Component*>(original))
              return SceneObject::Instantiate(component->sceneObject(), parent);
            throw std::invalid_argument("Instantiate: a scene object, a component or a template is expected");
          },
          Defaults(static_cast<Transform*>(nullptr)));

  // AddComponent and GetComponent take registered type names and return null for an unknown one;
  // only AddComponent logs it. Find sees active objects only.
  Bind<SceneObject>("engine.SceneObject")
      .Base<Object>()
      .Static("Create", [](std::string name) { return SceneObject::Create(std::move(name)); })
      .Static("Find", [](std::string_view path) { return SceneObject::Find(path); })
      .Property("transform", [](SceneObject& o) { return o.transform(); })
      .Property("activeSelf", [](SceneObject& o) { return o.activeSelf(); })
      .Method("SetActive", [](SceneObject& o, bool active) { o.SetActive(active); })
      .Method("AddComponent", [](SceneObject& o, std::string_view type) { return o.AddComponent(type); })
      .Method("GetComponent", [](SceneObject& o, std::string_view type) { return o.GetComponent(type); });

  Bind<Component>("engine.Component")
      .Base<Object>()
      .Property("sceneObject", [](Component& c) { return c.sceneObject(); })
      .Property("transform", [](Component& c) { return c.transform(); });

  Bind<Behaviour>("engine.Behaviour")
      .Base<Component>()
      .Property("enabled", [](Behaviour& b) { return b.enabled(); }, [](Behaviour& b, bool on) { b.set_enabled(on); });

  // The three numbers replace the whole local position, relative to the parent; a script cannot
  // change a single axis alone.
  Bind<Transform>("engine.Transform")
      .Base<Component>()
      .Method("SetLocalPosition",
              [](Transform& t, float x, float y, float z) { t.set_localPosition({x, y, z}); });
}
