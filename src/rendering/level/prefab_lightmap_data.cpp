/*
 * Appends a prefab's own lightmaps to the scene's list and points its renderers at them. The
 * registration carries three arrays to and from JSON, with objects replaced by numbered
 * references. Start checks those arrays, copies the scene's list, adds colour and direction maps
 * in pairs and shifts each renderer's index by the old length. Stored indexes are thus local to
 * the prefab, wherever its maps land in the scene.
 */
#include "rendering/level/prefab_lightmap_data.h"

#include "platform/console/console.h"
#include "platform/math/json_glm.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/render/scene_lightmaps.h"
#include "platform/text/format.h"

namespace {

using engine::FieldReference;
using nlohmann::json;

// The node holds a position in `refs`, not the object itself: with two references already
// collected, the next one gives {"ref": 2}. A null object gives JSON null and uses up no number.
json RefNode(engine::Object* object, std::shared_ptr<engine::Object> shared, std::vector<FieldReference>& refs) {
  if (!object) return nullptr;
  refs.push_back({object, std::move(shared)});
  return {{"ref", refs.size() - 1}};
}

// A renderer named by its object or by the component itself.
engine::ObjectRenderer* RendererOf(const FieldReference& ref) {
  if (auto* renderer = dynamic_cast<engine::ObjectRenderer*>(ref.object)) return renderer;
  if (auto* object = dynamic_cast<engine::SceneObject*>(ref.object)) return object->GetComponent<engine::ObjectRenderer>();
  return nullptr;
}

json TexturesJson(const std::vector<std::shared_ptr<engine::Texture2D>>& textures, std::vector<FieldReference>& refs) {
  json out = json::array();
  for (const auto& t : textures) out.push_back(RefNode(t.get(), t, refs));
  return out;
}

bool ReadTextures(const json& value, const engine::ReferenceResolver& resolve,
                  std::vector<std::shared_ptr<engine::Texture2D>>& out) {
  if (!value.is_array()) return false;
  std::vector<std::shared_ptr<engine::Texture2D>> textures;
  for (const json& node : value) {
    const FieldReference ref = resolve(node);
    // A texture that did not load keeps its slot, empty.
    auto* texture = dynamic_cast<engine::Texture2D*>(ref.object);
    // An unresolved entry must not be dropped, because Start pairs colour i with direction i. The
    // static cast relies on the type check made on `ref.object` above.
    textures.push_back(texture && ref.shared ? std::static_pointer_cast<engine::Texture2D>(ref.shared) : nullptr);
  }
  // `out` changes only here, so a value that is no array, or an exception on the way, leaves the
  // old textures.
  out = std::move(textures);
  return true;
}

}  // namespace

void PrefabLightmapData::RegisterType() {
  NOX_COMPONENT(PrefabLightmapData, "PrefabLightmapData", engine::Behaviour)
      .Structured(
          "m_RendererInfo",
          [](const PrefabLightmapData& d, std::vector<FieldReference>& refs) {
            json out = json::array();
            for (const RendererInfo& info : d.m_RendererInfo) {
              // The renderer goes out as the component, with no owning pointer. Reading also
              // accepts the scene object that carries it, through RendererOf.
              out.push_back({{"renderer", RefNode(info.renderer.Get(), nullptr, refs)},
                             {"lightmapIndex", info.lightmapIndex},
                             {"lightmapOffsetScale", info.lightmapOffsetScale}});
            }
            return out;
          },
          [](PrefabLightmapData& d, const json& value, const engine::ReferenceResolver& resolve) {
            if (!value.is_array()) return false;
            std::vector<RendererInfo> infos;
            for (const json& entry : value) {
              RendererInfo info;
              // An entry without this key still counts and keeps an empty renderer, which
              // ApplyRendererInfo skips.
              if (const auto r = entry.find("renderer"); r != entry.end()) info.renderer = RendererOf(resolve(*r));
              info.lightmapIndex = entry.value("lightmapIndex", 0);
              if (const auto o = entry.find("lightmapOffsetScale"); o != entry.end())
                info.lightmapOffsetScale = o->get<glm::vec4>();
              infos.push_back(info);
            }
            // Replaced in one step once every entry is read, so an exception on a bad entry keeps
            // the old list.
            d.m_RendererInfo = std::move(infos);
            return true;
          })
      .Structured(
          "m_LightmapsColor",
          [](const PrefabLightmapData& d, std::vector<FieldReference>& refs) { return TexturesJson(d.m_LightmapsColor, refs); },
          [](PrefabLightmapData& d, const json& value, const engine::ReferenceResolver& resolve) {
            return ReadTextures(value, resolve, d.m_LightmapsColor);
          })
      .Structured(
          "_lightmapsDir",
          [](const PrefabLightmapData& d, std::vector<FieldReference>& refs) { return TexturesJson(d._lightmapsDir, refs); },
          [](PrefabLightmapData& d, const json& value, const engine::ReferenceResolver& resolve) {
            return ReadTextures(value, resolve, d._lightmapsDir);
          });
}

// `offset` is the number of lightmaps the scene had before this prefab's were added: with 3 there,
// local index 1 becomes 4. The scale-offset places a renderer within its map, so it is copied
// unshifted.
void PrefabLightmapData::ApplyRendererInfo(const std::vector<RendererInfo>& infos, int32_t offset) {
  for (const RendererInfo& info : infos) {
    if (!info.renderer) continue;
    info.renderer->lightmapIndex = offset + info.lightmapIndex;
    info.renderer->lightmapScaleOffset = info.lightmapOffsetScale;
  }
}

void PrefabLightmapData::Start() {
  // Without renderer entries nothing is appended, even when the prefab has maps.
  if (m_RendererInfo.empty()) return;
  // A direction map missing for a colour map would leave a renderer pointing
  // at a half-made slot: refuse before anything changes.
  if (m_LightmapsColor.empty()) {
    engine::Console::Error(engine::Format(
        "PrefabLightmapData on {0}: {1} renderer entries but no colour maps; no lightmap appended", name(),
        m_RendererInfo.size()));
    return;
  }
  // Surplus direction maps are accepted and ignored, as the loop below counts colour maps: 2
  // colours and 3 directions append 2 slots.
  if (_lightmapsDir.size() < m_LightmapsColor.size()) {
    engine::Console::Error(engine::Format(
        "PrefabLightmapData on {0}: {1} colour maps but only {2} direction maps; no lightmap appended", name(),
        m_LightmapsColor.size(), _lightmapsDir.size()));
    return;
  }
  // This is a copy; the scene keeps its old list until set_lightmaps hands over the longer one.
  std::vector<engine::Lightmap> list = engine::SceneLightmaps::lightmaps();
  // Has to be taken before the loop appends, since it is the index of the prefab's first slot.
  const auto n = static_cast<int32_t>(list.size());
  list.reserve(list.size() + m_LightmapsColor.size());
  for (std::size_t i = 0; i < m_LightmapsColor.size(); ++i) list.push_back({m_LightmapsColor[i], _lightmapsDir[i]});
  ApplyRendererInfo(m_RendererInfo, n);
  engine::SceneLightmaps::set_lightmaps(std::move(list));
}
