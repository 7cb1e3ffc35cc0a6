/*
 * Turns a JSON description of objects into live scene objects in two stages. Parse checks the
 * shape of the whole description, loads the assets it names and keeps both in the tree; Build can
 * then run repeatedly on that checked data. Each Build first makes all objects and components,
 * with activation held on the roots, then sets the fields, and last lets the roots wake.
 * Components whose fields are still to be set wait in Builder's pending list between the first two
 * steps.
 */
#include "platform/assets/object_tree.h"

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/object/transform.h"

namespace engine {
namespace {

using nlohmann::json;

// The order of the tests matters: operator[] on a const json needs the key to exist, so contains
// comes first.
bool IsAssetRef(const json& v) { return v.is_object() && v.size() == 1 && v.contains("asset") && v["asset"].is_string(); }
// Exactly two shapes count: {"object": path} and {"object": path, "component": type}. Another
// extra member makes it no reference.
bool IsObjectRef(const json& v) {
  return v.is_object() && v.contains("object") && v["object"].is_string() &&
         (v.size() == 1 || (v.size() == 2 && v.contains("component") && v["component"].is_string()));
}

// The asset references of a field: the field itself, the entries of a list
// and the members of a list's records.
void CollectAssets(const json& value, std::vector<std::string>& asset_paths) {
  if (IsAssetRef(value)) {
    asset_paths.push_back(value["asset"].get<std::string>());
    return;
  }
  // A list such as [{"icon": {"asset": "a.png"}}] yields "a.png". Build only looks up assets that
  // were gathered here, so a new field shape with references elsewhere needs its own case.
  if (!value.is_array()) return;
  for (const json& entry : value) {
    if (IsAssetRef(entry)) asset_paths.push_back(entry["asset"].get<std::string>());
    else if (entry.is_object())
      for (const auto& [member, ref] : entry.items())
        if (IsAssetRef(ref)) asset_paths.push_back(ref["asset"].get<std::string>());
  }
}

// Checks one described object and everything below it; collects asset references.
bool Check(const json& o, const std::string& where, std::vector<std::string>& asset_paths, std::string& error) {
  // Callers read a non-empty error as failure, so each refusal must go through here with some
  // text.
  auto bad = [&](const std::string& why) {
    error = where + ": " + why;
    return false;
  };
  if (!o.is_object()) return bad("an object must be a JSON object");
  if (o.contains("name") && !o["name"].is_string()) return bad("\"name\" must be text");
  if (o.contains("tag") && !o["tag"].is_string()) return bad("\"tag\" must be text");
  if (o.contains("active") && !o["active"].is_boolean()) return bad("\"active\" must be true or false");
  // The range is tested in 64 bits, before any narrowing: 4294967296 is refused here, where
  // reading it as a 32-bit int could give 0. Make can then read the layer as int.
  if (o.contains("layer") && (!o["layer"].is_number_integer() || o["layer"].get<int64_t>() < 0 ||
                              o["layer"].get<int64_t>() > 31))
    return bad("\"layer\" must be a whole number from 0 to 31");
  // Safe to read only after the "name" test above, because value() throws when the member has
  // another type. This path is passed to the children, so a bad child of root "A" is reported
  // under "/A", and a nameless parent shows as "?".
  const std::string here = where + "/" + o.value("name", std::string("?"));
  if (o.contains("components")) {
    if (!o["components"].is_array()) return bad("\"components\" must be a list");
    for (const json& c : o["components"]) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        return bad("each component needs a \"type\" text");
      if (c.contains("fields") && !c["fields"].is_object()) return bad("\"fields\" must be a JSON object");
      if (!c.contains("fields")) continue;
      for (const auto& [name, value] : c["fields"].items()) CollectAssets(value, asset_paths);
    }
  }
  if (o.contains("children")) {
    if (!o["children"].is_array()) return bad("\"children\" must be a list");
    for (const json& child : o["children"])
      if (!Check(child, here, asset_paths, error)) return false;
  }
  return true;
}

// An entry owns nothing. Its fields pointer leads into the tree's stored JSON, which must stay
// unchanged until Build has gone through the list.
struct PendingComponent {
  Component* component;
  const ComponentType* type;
  const json* fields;
};

struct Builder {
  const std::string& source;
  std::vector<PendingComponent> pending;

  // Reads members without checking their types, so the description must have passed Check. An
  // object's components come before its children, and the pending list therefore runs from parent
  // to child.
  SceneObject* Make(const json& o, Transform* parent) {
    SceneObject* object = SceneObject::Create(o.value("name", std::string("New Object")));
    // Only a root is held. A child is attached below its parent before it gets components, so it
    // already belongs to the held tree.
    if (!parent) object->HoldActivation(true);  // the whole tree wakes once it is complete
    else object->transform()->SetParent(parent, false);
    if (o.contains("tag")) object->set_tag(o["tag"].get<std::string>());
    if (o.contains("layer")) object->set_layer(o["layer"].get<int>());
    if (o.contains("active")) object->SetActive(o["active"].get<bool>());
    if (o.contains("components")) {
      for (const json& c : o["components"]) AddComponent(*object, c);
    }
    if (o.contains("children")) {
      for (const json& child : o["children"]) Make(child, object->transform());
    }
    return object;
  }

  void AddComponent(SceneObject& object, const json& c) {
    const std::string type_name = c["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(type_name);
    if (!type) {
      Console::Warning("'" + source + "': object '" + object.name() + "' names the unknown component type '" +
                       type_name + "'; skipped");
      return;
    }
    Component* component = nullptr;
    // The object already has its transform, so a transform entry adds no component; it only
    // directs its fields to the existing one. If that one is not an instance of the named type,
    // the fields are dropped with a warning.
    if (type->IsA(ComponentRegistry::Of<Transform>())) {
      component = type->IsInstance(object.transform()) ? object.transform() : nullptr;
      if (!component)
        Console::Warning("'" + source + "': the transform of '" + object.name() + "' is not a " + type_name +
                         "; its fields are skipped");
    } else {
      component = object.AddComponent(type_name);
    }
    // Setting the fields now would be too early, as they may name objects that Make has not
    // reached yet.
    if (component && c.contains("fields")) pending.push_back({component, type, &c["fields"]});
  }
};

// The objects a reference in a template may mean, best first: an asset, the
// named component, or the object and then each of its components.
template <class Find>
std::vector<Object*> Candidates(const json& ref, const std::map<std::string, std::shared_ptr<Asset>, std::less<>>& assets,
                                Find& find_object, std::string& why) {
  // An empty result comes with a reason in `why`. When candidates are returned but the field
  // refuses them all, `why` stays empty and the caller writes its own message.
  if (IsAssetRef(ref)) {
    auto it = assets.find(ref["asset"].get<std::string>());
    if (it == assets.end()) why = "references the missing asset " + ref["asset"].dump();
    return it == assets.end() ? std::vector<Object*>{} : std::vector<Object*>{it->second.get()};
  }
  if (!IsObjectRef(ref)) {
    why = "needs {\"asset\": path} or {\"object\": path}, not " + ref.dump();
    return {};
  }
  SceneObject* target = find_object(ref["object"].get<std::string>());
  if (!target) {
    why = "references the missing object " + ref["object"].dump();
    return {};
  }
  if (ref.contains("component")) {
    Component* c = target->GetComponent(ref["component"].get<std::string>());
    if (!c) why = "does not take " + ref.dump();
    return c ? std::vector<Object*>{c} : std::vector<Object*>{};
  }
  std::vector<Object*> out{target};
  for (const auto& c : target->components()) out.push_back(c.get());
  return out;
}

// A list field: an array of references, or for a list of records an array
// of objects naming a reference per member (members left out are none).
template <class Skip, class Find>
void SetListField(Component& component, const FieldInfo& field, const json& value,
                  const std::map<std::string, std::shared_ptr<Asset>, std::less<>>& assets, Skip& skip, Find& find_object) {
  if (!value.is_array()) {
    skip("needs a list, not " + value.dump());
    return;
  }
  const std::vector<std::string>& members = field.record_members;
  // Records are flattened into one list, member by member. With members "icon" and "target", two
  // records give four entries, and entry 2 is the second record's "icon". A plain list has width
  // 1.
  const size_t width = members.empty() ? 1 : members.size();
  std::vector<Object*> entries;
  for (const json& item : value) {
    for (size_t m = 0; m < width; ++m) {
      const json* ref = &item;
      if (!members.empty()) {
        if (!item.is_object()) {
          skip("needs records of references, not " + item.dump());
          return;
        }
        if (!item.contains(members[m])) {
          // The empty slot must still be pushed, or the later entries would shift into the wrong
          // members.
          entries.push_back(nullptr);
          continue;
        }
        ref = &item[members[m]];
      }
      if (ref->is_null()) {
        entries.push_back(nullptr);
        continue;
      }
      std::string why;
      Object* taken = nullptr;
      for (Object* candidate : Candidates(*ref, assets, find_object, why)) {
        // The field itself judges whether a candidate fits: it is offered a single record with
        // only slot m filled. For width 2 and m = 1 the probe is {null, candidate}. Each accepted
        // probe overwrites the component's list, so the real entries are set after the loop and
        // Build keeps a copy of the old ones.
        std::vector<Object*> probe(width, nullptr);
        probe[m] = candidate;
        if (field.set_refs(component, probe)) {
          taken = candidate;
          break;
        }
      }
      if (!taken) {
        skip(why.empty() ? "does not take " + ref->dump() : why);
        return;
      }
      entries.push_back(taken);
    }
  }
  field.set_refs(component, entries);
  if (field.set_texts) {
    std::vector<std::string> texts;
    for (const json& item : value) {
      // Texts run parallel to the records, so one without text still adds an empty string to keep
      // the positions matched.
      const auto it = item.find(field.record_text);
      texts.push_back(it != item.end() && it->is_string() ? it->get<std::string>() : std::string());
    }
    field.set_texts(component, texts);
  }
}

}  // namespace

// The shape of every root is checked before the first asset is loaded, so a refused description
// loads nothing. The loop stops at the first problem, and `error` is written only on failure.
std::optional<ObjectTree> ObjectTree::Parse(const json& roots, Paths paths, AssetLoadContext& context,
                                            std::string* error) {
  std::string why;
  std::vector<std::string> asset_paths;
  if (!roots.is_array()) why = "the roots must be a list";
  for (std::size_t i = 0; why.empty() && i < roots.size(); ++i) Check(roots[i], "", asset_paths, why);
  if (!why.empty()) {
    if (error) *error = why;
    return std::nullopt;
  }
  ObjectTree tree;
  tree.roots_ = roots;
  tree.paths_ = paths;
  tree.source_ = context.asset_name();
  for (const std::string& path : asset_paths) {
    // A path used several times is loaded once. One that gives no asset is left out of the map
    // without failing Parse; Build then warns at the fields that name it.
    if (tree.assets_.contains(path)) continue;
    if (std::shared_ptr<Asset> asset = context.LoadReference(path, Asset::StaticType()))
      tree.assets_.emplace(path, std::move(asset));
  }
  return tree;
}

// A given parent takes precedence, and `scene` is used only without one. The returned roots are in
// the order of the description.
std::vector<SceneObject*> ObjectTree::Build(Transform* parent, Scene* scene, std::string_view root_suffix) const {
  Builder builder{source_, {}};
  std::vector<SceneObject*> built;
  for (const json& root : roots_) {
    // Made without a parent even when one was given, since Make holds activation only on
    // parentless objects; the real parent is attached right after.
    SceneObject* object = builder.Make(root, nullptr);
    if (parent) object->transform()->SetParent(parent, false);
    else if (scene) object->set_scene(scene);
    built.push_back(object);
  }

  auto find_object = [&](const std::string& path) -> SceneObject* {
    // From the root, paths start below the first root and "" means that root itself. Otherwise the
    // first step names a root: "Canvas/Panel" finds the root "Canvas" and asks it for "Panel".
    // Among roots of equal name the first is taken, even when the child is not below it.
    if (paths_ == Paths::FromRoot) {
      if (built.empty()) return nullptr;
      return path.empty() ? built.front() : built.front()->FindChild(path);
    }
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (SceneObject* root : built) {
      if (root->name() != first) continue;
      return slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
    }
    return nullptr;
  };

  // Fields are set once every object exists, so references may point anywhere in the tree.
  for (const PendingComponent& p : builder.pending) {
    const std::string owner = p.component->sceneObject()->name();
    for (const auto& item : p.fields->items()) {
      const std::string& name = item.key();
      const json& value = item.value();
      // Reports one field and lets the loop go on, so a bad field does not stop the rest of the
      // tree from being built.
      auto skip = [&](const std::string& why) {
        Console::Warning("'" + source_ + "': field '" + name + "' of " + p.type->name() + " on '" + owner + "' " +
                         why + "; it keeps its default");
      };
      const FieldInfo* field = p.type->FindField(name);
      if (!field) {
        skip("is not a serialized field");
        continue;
      }
      if (field->kind == FieldInfo::Kind::Value) {
        if (!field->set(*p.component, value)) skip("does not take " + value.dump());
        continue;
      }
      if (field->kind == FieldInfo::Kind::Structured) {
        std::string missing;
        // An asset is returned together with its shared pointer, so the receiver can share
        // ownership; scene objects and components come with none. Null is a deliberate empty
        // reference, while other unresolved nodes count as missing, and only the first of those is
        // kept for the warning.
        const auto resolve = [&](const json& node) -> FieldReference {
          if (IsAssetRef(node)) {
            const auto it = assets_.find(node["asset"].get<std::string>());
            if (it != assets_.end()) return {it->second.get(), it->second};
          } else if (IsObjectRef(node)) {
            if (SceneObject* target = find_object(node["object"].get<std::string>())) {
              if (!node.contains("component")) return {target, nullptr};
              if (Component* c = target->GetComponent(node["component"].get<std::string>())) return {c, nullptr};
            }
          } else if (node.is_null()) {
            return {};
          }
          if (missing.empty()) missing = node.dump();
          return {};
        };
        // A refused value is skipped as a whole, but a missing reference inside an accepted one
        // only leaves that entry empty.
        if (!field->set_structured(*p.component, value, resolve)) skip("does not take " + value.dump());
        else if (!missing.empty())
          Console::Warning("'" + source_ + "': field '" + name + "' of " + p.type->name() + " on '" + owner +
                           "' references the missing " + missing + "; that entry is empty");
        continue;
      }
      if (field->kind == FieldInfo::Kind::ReferenceList) {
        // A list that does not fit keeps its default.
        const std::vector<Object*> before = field->get_refs(*p.component);
        const std::vector<std::string> texts_before =
            field->get_texts ? field->get_texts(*p.component) : std::vector<std::string>();
        bool skipped = false;
        auto skip_list = [&](const std::string& why) {
          skipped = true;
          skip(why);
        };
        SetListField(*p.component, *field, value, assets_, skip_list, find_object);
        // Puts back references and texts together, so a list refused at its third entry leaves no
        // trace of the first two.
        if (skipped) {
          field->set_refs(*p.component, before);
          if (field->set_texts) field->set_texts(*p.component, texts_before);
        }
        continue;
      }
      // An explicit null clears the reference, whereas a field left out of the JSON is never
      // visited and keeps its default.
      if (value.is_null()) {
        field->set_ref(*p.component, nullptr);
      } else if (IsAssetRef(value)) {
        auto it = assets_.find(value["asset"].get<std::string>());
        if (it == assets_.end()) skip("references the missing asset " + value["asset"].dump());
        else if (!field->set_ref(*p.component, it->second.get()))
          skip("does not take the " + it->second->type().name + " " + value["asset"].dump());
      } else if (IsObjectRef(value)) {
        SceneObject* target = find_object(value["object"].get<std::string>());
        if (!target) {
          skip("references the missing object " + value["object"].dump());
          continue;
        }
        if (value.contains("component")) {
          Component* c = target->GetComponent(value["component"].get<std::string>());
          if (!c || !field->set_ref(*p.component, c)) skip("does not take " + value.dump());
          continue;
        }
        // The object itself is offered first, then its components in order, and the first one the
        // field accepts wins. A field meant for a component can thus name just the object that
        // carries it.
        bool taken = field->set_ref(*p.component, target);
        for (std::size_t i = 0; !taken && i < target->components().size(); ++i)
          taken = field->set_ref(*p.component, target->components()[i].get());
        if (!taken) skip("takes nothing on the object " + value["object"].dump());
      } else {
        skip("needs {\"asset\": path} or {\"object\": path}, not " + value.dump());
      }
    }
  }
  // This comes after all fields of all roots are set, so code that runs on waking finds its
  // references filled. The suffix must wait until now because find_object matches root names, and
  // it goes on before the release so that a root wakes under its final name.
  for (SceneObject* object : built) {
    if (!root_suffix.empty()) object->set_name(object->name() + std::string(root_suffix));
    object->HoldActivation(false);
  }
  return built;
}

}  // namespace engine
