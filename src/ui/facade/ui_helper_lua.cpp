// The facade's members for the scripts. Targets cross as any engine object
// (a destroyed one reads as null), vectors as separate numbers: the getters
// answer three results.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_ref.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/skeleton_graphic.h"
#include "platform/ui/ui_particle.h"
#include "platform/ui/text.h"
#include "ui/facade/anchor_type.h"
#include "ui/facade/ui_editor.h"
#include "ui/helper/ui_helper.h"
#include "ui/scroll/scroll_view.h"
#include "ui/ui_bindings.h"

namespace {

using engine::Object;
using engine::lua::Bind;
using Orrin::UI::AnchorType;
using Orrin::UI::UIHelper;

// A getter of three numbers as three results.
template <glm::vec3 (*Read)(Object*)>
void ReadXYZ(Object* target, float& x, float& y, float& z) {
  // Read is a template argument, so every getter becomes a plain function of its own whose address
  // can be bound. It runs once per call, and its vector is spread over the three reference
  // parameters that the scripts receive as results. A missing target therefore arrives as 0, 0, 0.
  const glm::vec3 v = Read(target);
  x = v.x, y = v.y, z = v.z;
}

// The scripts' names of the presets, in value order.
constexpr std::pair<const char*, AnchorType> kAnchorNames[] = {
    {"TopLeft", AnchorType::TopLeft},
    {"TopCenter", AnchorType::TopCenter},
    {"TopRight", AnchorType::TopRight},
    {"MiddleLeft", AnchorType::MiddleLeft},
    {"MiddleCenter", AnchorType::MiddleCenter},
    {"MiddleRight", AnchorType::MiddleRight},
    {"BottomLeft", AnchorType::BottomLeft},
    {"BottonCenter", AnchorType::BottonCenter},
    {"BottomRight", AnchorType::BottomRight},
    {"BottomStretch", AnchorType::BottomStretch},
    {"VertStretchLeft", AnchorType::VertStretchLeft},
    {"VertStretchRight", AnchorType::VertStretchRight},
    {"VertStretchCenter", AnchorType::VertStretchCenter},
    {"HorStretchTop", AnchorType::HorStretchTop},
    {"HorStretchMiddle", AnchorType::HorStretchMiddle},
    {"HorStretchBottom", AnchorType::HorStretchBottom},
    {"StretchAll", AnchorType::StretchAll},
};

// Finds a preset by exact, case-sensitive comparison with the table above. The table's spelling
// counts: "BottonCenter" is found, "BottomCenter" is not.
std::optional<AnchorType> AnchorByName(std::string_view name) {
  for (const auto& [text, value] : kAnchorNames) {
    if (name == text) return value;
  }
  // An unknown name is reported as empty and not as a default preset, so the caller can tell it
  // from TopLeft, whose value is 0.
  return std::nullopt;
}

// Publishes the presets and two forms of SetAnchor on rect transforms, one by number and one by
// name. The enumeration's names come from the same table that AnchorByName searches, so a name the
// scripts can read from the enumeration is also accepted as a string.
void BindAnchorType() {
  auto anchors = engine::lua::BindEnum<AnchorType>("Orrin.UI.AnchorType");
  for (const auto& [text, value] : kAnchorNames) anchors.Value(text, value);
  Bind<engine::RectTransform>("engine.RectTransform")
      .Extension("SetAnchor",
                 [](engine::RectTransform& rect, int anchorType) {
                   // The number is not checked here. A value such as 17 reaches SetAnchor, which
                   // then leaves the anchors as they are and only zeroes the offsets.
                   Orrin::UI::SetAnchor(rect, static_cast<AnchorType>(anchorType));
                 })
      .Extension("SetAnchor", [](engine::RectTransform& rect, std::string name) {
        // The name form is stricter than the number form: an unknown name changes nothing on the
        // rect and raises an error.
        const std::optional<AnchorType> type = AnchorByName(name);
        // The rejected text is quoted in the message, so a misspelling in a script can be found
        // from the error alone.
        if (!type) throw std::invalid_argument("SetAnchor: '" + name + "' is no AnchorType");
        Orrin::UI::SetAnchor(rect, *type);
      });
}

}  // namespace

// Binds the component classes that the facade hands out or works on. Each names its base, so Text
// and SkeletonGraphic reach Behaviour through Graphic, which is bound before both.
void BindUiEngineClasses() {
  Bind<engine::Graphic>("engine.Graphic").Base<engine::Behaviour>();
  // Reading uses the text() getter and writing goes through set_text, so a script's assignment
  // takes the same path as UIHelper::SetText.
  Bind<engine::Text>("engine.Text").Base<engine::Graphic>().Property("text", &engine::Text::text, [](engine::Text& t, std::string v) { t.set_text(v); });
  Bind<engine::Button>("engine.Button").Base<engine::Behaviour>();
  Bind<engine::CanvasGroup>("engine.CanvasGroup").Base<engine::Behaviour>().Property("alpha", &engine::CanvasGroup::alpha);
  Bind<engine::CanvasScaler>("engine.CanvasScaler")
      .Base<engine::Behaviour>()
      .Property("matchWidthOrHeight", &engine::CanvasScaler::matchWidthOrHeight);
  // Adds no members beyond its base, because the marker has none; scripts need only the type.
  Bind<UIEditor>("UIEditor").Base<engine::Behaviour>();
  // IsInBlackList belongs to one graphic. Update is wrapped so that the script passes the time
  // step itself.
  Bind<engine::SkeletonGraphic>("engine.SkeletonGraphic")
      .Base<engine::Graphic>()
      .Property("IsInBlackList", &engine::SkeletonGraphic::IsInBlackList)
      .Method("Update", [](engine::SkeletonGraphic& g, float dt) { g.Update(dt); });
  // IsInBlackList is read on one particle object, while IsAllEnabled and SetEnable are bound on
  // the class and need no instance.
  Bind<engine::UIParticle>("engine.UIParticle")
      .Base<engine::Behaviour>()
      .Property("IsInBlackList", &engine::UIParticle::IsInBlackList)
      .StaticField("IsAllEnabled", &engine::UIParticle::IsAllEnabled)
      .Static("SetEnable", &engine::UIParticle::SetEnable);
}

// Binds the facade's static functions under the names scripts call. Most are bound by address; a
// lambda stands in where the signature does not suit a script call, as with string views,
// callbacks and vector results.
void BindUiHelperClasses() {
  BindAnchorType();
  // INVALIDID is bound by address, so a script's new value is what GetInstanceID answers from then
  // on. Functions that take a string view are wrapped to receive a std::string, which owns the
  // characters for the length of the call. The GetComponent wrapper also picks the lookup by type
  // name over the template of the same name. SetImage is bound to an empty function that accepts a
  // name or nil, so calling it has no effect. The position, angle and scale getters go through
  // ReadXYZ.
  Bind<UIHelper>("Orrin.UI.UIHelper")
      .StaticField("INVALIDID", &UIHelper::INVALIDID)
      .Static("GetTransform", &UIHelper::GetTransform)
      .Static("GetRectTransform", &UIHelper::GetRectTransform)
      .Static("GetComponent",
              [](Object* target, std::string typeName) { return UIHelper::GetComponent(target, typeName); })
      .Static("GetTextComponent", &UIHelper::GetTextComponent)
      .Static("GetButtonComponent", &UIHelper::GetButtonComponent)
      .Static("GetImageComponent", &UIHelper::GetImageComponent)
      .Static("GetRawImageComponent", &UIHelper::GetRawImageComponent)
      .Static("GetInstanceID", [](Object* object) { return UIHelper::GetInstanceID(object); })
      .Static("SetText", [](Object* target, std::string text) { UIHelper::SetText(target, text); })
      .Static("GetText", &UIHelper::GetText)
      .Static("SetActive", &UIHelper::SetActive)
      .Static("GetActive", &UIHelper::GetActive)
      .Static("GetActiveSelf", &UIHelper::GetActiveSelf)
      .Static("SetImage", [](Object*, std::optional<std::string>) {})
      .Static("AddButtonListener",
              [](Object* target, engine::lua::LuaFunction fn) {
                // The script function is captured by value, so the button's listener keeps its own
                // copy after this call returns. It is called without arguments: the script gets no
                // word of which button was clicked.
                UIHelper::AddButtonListener(target, [fn] { fn.Call(); });
              })
      .Static("RemoveButtonListener", &UIHelper::RemoveButtonListener)
      .Static("ClearAll", &UIHelper::ClearAll)
      .Static("SetSizeDelta", &UIHelper::SetSizeDelta)
      .Static("SetAnchorMin", &UIHelper::SetAnchorMin)
      .Static("SetAnchorMax", &UIHelper::SetAnchorMax)
      .Static("SetAnchoredPosition", &UIHelper::SetAnchoredPosition)
      .Static("SetPivot", &UIHelper::SetPivot)
      .Static("SetOffsetMin", &UIHelper::SetOffsetMin)
      .Static("SetOffsetMax", &UIHelper::SetOffsetMax)
      .Static("SetParent", &UIHelper::SetParent)
      .Static("SetLocalPositionXYZ", &UIHelper::SetLocalPositionXYZ)
      .Static("SetPositionXYZ", &UIHelper::SetPositionXYZ)
      .Static("SetLocalScaleXYZ", &UIHelper::SetLocalScaleXYZ)
      .Static("SetLocalScale", &UIHelper::SetLocalScale)
      .Static("SetLocalRotationXYZ", &UIHelper::SetLocalRotationXYZ)
      .Static("SetRotationXYZ", &UIHelper::SetRotationXYZ)
      .Static("SetLocalRotationXYZW", &UIHelper::SetLocalRotationXYZW)
      .Static("SetRotationXYZW", &UIHelper::SetRotationXYZW)
      .Static("GetPositionXYZ", &ReadXYZ<&UIHelper::GetPositionXYZ>)
      .Static("GetLocalPositionXYZ", &ReadXYZ<&UIHelper::GetLocalPositionXYZ>)
      .Static("GetEulerAnglesXYZ", &ReadXYZ<&UIHelper::GetEulerAnglesXYZ>)
      .Static("GetLocalEulerAnglesXYZ", &ReadXYZ<&UIHelper::GetLocalEulerAnglesXYZ>)
      .Static("GetLocalScale", &ReadXYZ<&UIHelper::GetLocalScale>)
      .Static("WorldToScreenPoint",
              [](const engine::Camera* camera, Object* target, float& x, float& y, float& z) {
                // Spread by hand and not through ReadXYZ, because that template fits only getters
                // whose sole parameter is the target. A missing camera or target gives three
                // zeros.
                const glm::vec3 p = UIHelper::WorldToScreenPoint(camera, target);
                x = p.x, y = p.y, z = p.z;
              })
      .Static("IsInCameraScreen", &UIHelper::IsInCameraScreen)
      .Static("TryGetScrollView", &UIHelper::TryGetScrollView)
      .Static("AddCellLoad",
              [](Object* target, std::optional<engine::lua::LuaFunction> fn) {
                // The optional lets a script pass nil in place of a function; the empty value is
                // handed on to the adapter. The adapter's result must fit a callback taking the
                // cell's object and an int.
                UIHelper::AddCellLoad(target, ScriptCellLoad(std::move(fn)));
              })
      .Static("AddCellPosition",
              [](Object* target, std::optional<engine::lua::LuaFunction> fn) {
                // Same path as AddCellLoad, but the callback's second argument is a float, so the
                // two adapters are not interchangeable.
                UIHelper::AddCellPosition(target, ScriptCellPosition(std::move(fn)));
              })
      .Static("AddSelectionChanged",
              [](Object* target, std::optional<engine::lua::LuaFunction> fn) {
                // This callback receives one int and no cell object, hence the third adapter.
                UIHelper::AddSelectionChanged(target, ScriptIndexCallback(std::move(fn)));
              })
      .Static("SetCellTotalCount", &UIHelper::SetCellTotalCount)
      .Static("SelectCell", &UIHelper::SelectCell)
      .Static("ScrollTo", &UIHelper::ScrollTo)
      .Static("AddToBlackSkeleton", &UIHelper::AddToBlackSkeleton)
      .Static("RemoveFromBlackSkeleton", &UIHelper::RemoveFromBlackSkeleton)
      .Static("ClearBlackSkeleton", &UIHelper::ClearBlackSkeleton)
      .Static("AddToBlackParticle", &UIHelper::AddToBlackParticle)
      .Static("RemoveFromBlackParticle", &UIHelper::RemoveFromBlackParticle)
      .Static("ClearBlackParticles", &UIHelper::ClearBlackParticles)
      .Static("SetUIParticleEnable", &UIHelper::SetUIParticleEnable);
}
