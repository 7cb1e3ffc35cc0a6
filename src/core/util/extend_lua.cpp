// The scripts call the extension operations as methods of the object they
// extend (go:SetLocalPositionX(1)) or through their class
// (SceneObjectExtend.SetLocalPositionX(go, 1)). Vectors cross as separate
// floats, so sizes, points and out values are pairs and triples of numbers.
#include <functional>
#include <optional>
#include <string>

#include "core/util/animation_adapter.h"
#include "core/util/destroy_detector.h"
#include "core/util/engine_extension.h"
#include "core/util/render_texture_temporary.h"
#include "core/util/scene_object_extend.h"
#include "core/util/util_bindings.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_ref.h"

namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Transform;
using engine::lua::Bind;
using engine::lua::ClassBinder;
using engine::lua::LuaFunction;

// Registers one operation both as a static of the helper class and as a
// method of the extended class.
template <class Helper, class Target>
struct Both {
  // The pair of binders lives as long as the temporary built at the start of a chain, which is why
  // the chains below are single statements.
  ClassBinder<Helper> helper;
  ClassBinder<Target> target;
  template <class F>
  Both& Add(std::string_view name, F fn) {
    // The callable is passed on twice and not moved, so the second registration still gets it
    // intact. Its first parameter has to be the extended object, because the method form puts the
    // receiver there.
    helper.Static(name, fn);
    target.Extension(name, fn);
    return *this;
  }
};

// A script's onDestroy: kept as the Lua function so the scripts read back
// what they set.
struct ScriptDestroyCallback {
  // Stored inside the std::function, so the Lua function is held for as long as the callback stays
  // set.
  LuaFunction fn;
  // The object being destroyed is the only argument, and whatever the script returns is dropped.
  void operator()(SceneObject* go) const { fn.Call(go); }
};

// Functions that can cross as they are get registered by address. The lambdas stand in where a
// name may be missing or where a size or rectangle has to be split into numbers.
void BindSceneObjectExtend() {
  // BindEngineExtension names engine.SceneObject again to add further methods, so the methods of a
  // scene object come from both places.
  Both<SceneObjectExtend, SceneObject>{Bind<SceneObjectExtend>("SceneObjectExtend"),
                                       Bind<SceneObject>("engine.SceneObject")}
      .Add("StopTimer", &SceneObjectExtend::StopTimer)
      .Add("PauseTimer", &SceneObjectExtend::PauseTimer)
      .Add("ResumeTimer", &SceneObjectExtend::ResumeTimer)
      .Add("GetParent", &SceneObjectExtend::GetParent)
      .Add("GetChildByName",
           [](const SceneObject* go, std::optional<std::string> name) -> SceneObject* {
             // A missing name gives a null result without a search, so scripts can pass nil here.
             return name ? SceneObjectExtend::GetChildByName(go, *name) : nullptr;
           })
      .Add("RemoveFromParent", &SceneObjectExtend::RemoveFromParent)
      .Add("RemoveChildByName",
           [](const SceneObject* go, std::optional<std::string> name) {
             // A missing name removes nothing.
             if (name) SceneObjectExtend::RemoveChildByName(go, *name);
           })
      .Add("AddChild", &SceneObjectExtend::AddChild)
      .Add("RemoveAllChildren", &SceneObjectExtend::RemoveAllChildren)
      .Add("GetContentSize",
           [](const SceneObject& go, float& width, float& height) {
             // One call supplies both outputs, with x as the width and y as the height.
             const glm::vec2 size = SceneObjectExtend::GetContentSize(go);
             width = size.x, height = size.y;
           })
      .Add("SetContentSize",
           [](SceneObject& go, float width, float height) { SceneObjectExtend::SetContentSize(go, width, height); })
      .Add("SetContentWidth", &SceneObjectExtend::SetContentWidth)
      .Add("SetContentHeight", &SceneObjectExtend::SetContentHeight)
      .Add("GetContentRect",
           [](const SceneObject& go, float& x, float& y, float& width, float& height) {
             // Position first, then size, not two corners: a rectangle at 10, 20 that is 30 wide
             // and 40 high comes out as 10, 20, 30, 40.
             const engine::Rect r = SceneObjectExtend::GetContentRect(go);
             x = r.x, y = r.y, width = r.width, height = r.height;
           })
      .Add("SetLocalScale", &SceneObjectExtend::SetLocalScale)
      .Add("SetLocalPosition", &SceneObjectExtend::SetLocalPosition)
      .Add("SetPosition", &SceneObjectExtend::SetPosition)
      .Add("SetLocalPositionX", &SceneObjectExtend::SetLocalPositionX)
      .Add("SetLocalPositionY", &SceneObjectExtend::SetLocalPositionY)
      .Add("SetLocalPositionZ", &SceneObjectExtend::SetLocalPositionZ)
      .Add("SetPositionX", &SceneObjectExtend::SetPositionX)
      .Add("SetPositionY", &SceneObjectExtend::SetPositionY)
      .Add("SetPositionZ", &SceneObjectExtend::SetPositionZ)
      .Add("SetLocalPositionXY", &SceneObjectExtend::SetLocalPositionXY)
      .Add("SetLocalPositionXZ", &SceneObjectExtend::SetLocalPositionXZ)
      .Add("SetLocalPositionYZ", &SceneObjectExtend::SetLocalPositionYZ)
      .Add("SetPositionXY", &SceneObjectExtend::SetPositionXY)
      .Add("SetPositionXZ", &SceneObjectExtend::SetPositionXZ)
      .Add("SetPositionYZ", &SceneObjectExtend::SetPositionYZ)
      .Add("Clone", &SceneObjectExtend::Clone)
      .Add("Destroy", &SceneObjectExtend::Destroy)
      .Add("DestroyImmediate", &SceneObjectExtend::DestroyImmediate);
  // Offered only as a static. A method call on nil fails in Lua before any function runs, whereas
  // SceneObjectExtend.IsNull(go) can be handed a nil.
  Bind<SceneObjectExtend>("SceneObjectExtend").Static("IsNull", &SceneObjectExtend::IsNull);
}

void BindEngineExtension() {
  // The three scene object operations are written out twice, here as statics and below as methods,
  // instead of going through Both. One added to a single list can be called in that one way only.
  Bind<EngineExtension>("EngineExtension")
      .Static("GetOrAddComponent",
              [](SceneObject& go, std::string_view type) {
                // Scripts give the component type as text, which is looked up first. Should the
                // lookup yield no type, EngineExtension logs an error and returns null. The lambda
                // also settles which of the GetOrAddComponent overloads is meant.
                return EngineExtension::GetOrAddComponent(go, engine::ComponentRegistry::Find(type));
              })
      .Static("InScene", &EngineExtension::InScene)
      .Static("SetLayerRecursively", &EngineExtension::SetLayerRecursively);
  Bind<SceneObject>("engine.SceneObject")
      .Extension("GetOrAddComponent",
                 [](SceneObject& go, std::string_view type) {
                   // Repeats the lookup of the static form; the two have to stay alike for both
                   // ways of calling to give the same result.
                   return EngineExtension::GetOrAddComponent(go, engine::ComponentRegistry::Find(type));
                 })
      .Extension("InScene", &EngineExtension::InScene)
      .Extension("SetLayerRecursively", &EngineExtension::SetLayerRecursively);

  // The transform is the first parameter throughout, so t:AddPositionX(2) and
  // EngineExtension.AddPositionX(t, 2) run the same function. SetScale and SetLocalScale have the
  // same effect. LookAt2D gets its ground point as two numbers, u along world x and v along world
  // z.
  Both<EngineExtension, Transform>{Bind<EngineExtension>("EngineExtension"), Bind<Transform>("engine.Transform")}
      .Add("SetPositionX", &EngineExtension::SetPositionX)
      .Add("SetPositionY", &EngineExtension::SetPositionY)
      .Add("SetPositionZ", &EngineExtension::SetPositionZ)
      .Add("AddPositionX", &EngineExtension::AddPositionX)
      .Add("AddPositionY", &EngineExtension::AddPositionY)
      .Add("AddPositionZ", &EngineExtension::AddPositionZ)
      .Add("SetLocalPositionX", &EngineExtension::SetLocalPositionX)
      .Add("SetLocalPositionY", &EngineExtension::SetLocalPositionY)
      .Add("SetLocalPositionZ", &EngineExtension::SetLocalPositionZ)
      .Add("AddLocalPositionX", &EngineExtension::AddLocalPositionX)
      .Add("AddLocalPositionY", &EngineExtension::AddLocalPositionY)
      .Add("AddLocalPositionZ", &EngineExtension::AddLocalPositionZ)
      .Add("SetLocalScaleX", &EngineExtension::SetLocalScaleX)
      .Add("SetLocalScaleY", &EngineExtension::SetLocalScaleY)
      .Add("SetLocalScaleZ", &EngineExtension::SetLocalScaleZ)
      .Add("AddLocalScaleX", &EngineExtension::AddLocalScaleX)
      .Add("AddLocalScaleY", &EngineExtension::AddLocalScaleY)
      .Add("AddLocalScaleZ", &EngineExtension::AddLocalScaleZ)
      .Add("SetLocalScale", &EngineExtension::SetLocalScale)
      .Add("SetScale", &EngineExtension::SetScale)
      .Add("GetPosition", &EngineExtension::GetPosition)
      .Add("GetLocalPosition", &EngineExtension::GetLocalPosition)
      .Add("GetLocalScale", &EngineExtension::GetLocalScale)
      .Add("SetPosition", &EngineExtension::SetPosition)
      .Add("SetLocalPosition", &EngineExtension::SetLocalPosition)
      .Add("SetRotationByEuler", &EngineExtension::SetRotationByEuler)
      .Add("SetLocalRotationByEuler", &EngineExtension::SetLocalRotationByEuler)
      .Add("SetLocalEulerAngles", &EngineExtension::SetLocalEulerAngles)
      .Add("LookAt2D", [](Transform& t, float u, float v) { EngineExtension::LookAt2D(t, {u, v}); });

  // These statics join the transform operations under the same helper name, and no name occurs in
  // both lists. Each takes two numbers and replaces the whole pair, so a script that wants to
  // change one of them has to pass the other as well.
  Both<EngineExtension, RectTransform>{Bind<EngineExtension>("EngineExtension"),
                                       Bind<RectTransform>("engine.RectTransform")}
      .Add("SetSizeDelta", &EngineExtension::SetSizeDelta)
      .Add("SetAnchorMin", &EngineExtension::SetAnchorMin)
      .Add("SetAnchorMax", &EngineExtension::SetAnchorMax)
      .Add("SetAnchoredPosition", &EngineExtension::SetAnchoredPosition)
      .Add("SetPivot", &EngineExtension::SetPivot)
      .Add("SetOffsetMin", &EngineExtension::SetOffsetMin)
      .Add("SetOffsetMax", &EngineExtension::SetOffsetMax);
}

void BindComponents() {
  // The world sizes have no property here: winWorld is set through Init, and desingWorld cannot be
  // changed through these bindings.
  Bind<AnimationAdapter>("AnimationAdapter")
      .Base<engine::Behaviour>()
      .Property("xReverse", &AnimationAdapter::xReverse)
      .Property("yReverse", &AnimationAdapter::yReverse)
      .Method("Init", [](AnimationAdapter& a, float x, float y, bool xReverse, bool yReverse) {
        // The two floats become winWorld. Init also overwrites both reverse flags, so values set
        // earlier through the properties are lost unless they are passed again.
        a.Init({x, y}, xReverse, yReverse);
      });

  using Nox::Components::RenderTextureTemporary;
  // Image and OutCamera are wrappers, read with Get and assigned from plain pointers. The texture
  // has a getter and no setter, so scripts can use it but not replace it.
  Bind<RenderTextureTemporary>("Nox.Components.RenderTextureTemporary")
      .Base<engine::Behaviour>()
      .Property(
          "Image", [](RenderTextureTemporary& r) { return r.Image.Get(); },
          [](RenderTextureTemporary& r, engine::RawImage* image) { r.Image = image; })
      .Property("texture", [](RenderTextureTemporary& r) { return r.texture.Get(); })
      .Property(
          "OutCamera", [](RenderTextureTemporary& r) { return r.OutCamera.Get(); },
          [](RenderTextureTemporary& r, engine::Camera* camera) { r.OutCamera = camera; })
      .Method("GetSize",
              [](RenderTextureTemporary& r, int32_t& width, int32_t& height) {
                // Same order as SetSize takes, so the two numbers can be passed straight back. The
                // size is a pair and therefore crosses through two methods instead of a property.
                width = r.Size.x, height = r.Size.y;
              })
      .Method("SetSize", [](RenderTextureTemporary& r, int32_t width, int32_t height) { r.Size = {width, height}; })
      .Property("antiAliasing", &RenderTextureTemporary::antiAliasing)
      .Property("ColorFormat", &RenderTextureTemporary::ColorFormat)
      .Property("depthBuffer", &RenderTextureTemporary::depthBuffer)
      .Method("GetTemporary", &RenderTextureTemporary::GetTemporary)
      .Method("ReleaseTemporary", &RenderTextureTemporary::ReleaseTemporary);
  using Nox::Components::AntiAliasing;
  using Nox::Components::DepthBuffer;
  // The leading underscore is needed because a name cannot begin with a digit, in Lua as in C++.
  engine::lua::BindEnum<AntiAliasing>("Nox.Components.AntiAliasing")
      .Value("None", AntiAliasing::None)
      .Value("_2Samples", AntiAliasing::_2Samples)
      .Value("_4Samples", AntiAliasing::_4Samples)
      .Value("_8Samples", AntiAliasing::_8Samples);
  // As with AntiAliasing, the values come from the enumerators themselves, so renumbering those
  // needs no change here; a new enumerator does need a line of its own.
  engine::lua::BindEnum<DepthBuffer>("Nox.Components.DepthBuffer")
      .Value("NoDepthBuffer", DepthBuffer::NoDepthBuffer)
      .Value("AtLeast16BitsDepth", DepthBuffer::AtLeast16BitsDepth)
      .Value("AtLeast24BitsDepth", DepthBuffer::AtLeast24BitsDepth);

  // A script first calls Get, which adds the detector if the object has none, and then sets
  // onDestroy on the result. There is one callback per detector, so setting it replaces the
  // earlier one, including one set by native code.
  Bind<DestroyDetector>("DestroyDetector")
      .Base<engine::Behaviour>()
      .Static("Get", &DestroyDetector::Get)
      .Property(
          "onDestroy",
          [](DestroyDetector& d) -> std::optional<LuaFunction> {
            // The target is null when the callback is empty or holds another type, so a callback
            // set by native code reads as no value in scripts.
            const auto* script = d.onDestroy.target<ScriptDestroyCallback>();
            return script ? std::optional<LuaFunction>(script->fn) : std::nullopt;
          },
          [](DestroyDetector& d, std::optional<LuaFunction> fn) {
            // No value and a null Lua function are treated alike: both clear the callback.
            if (fn && !fn->IsNull()) {
              // The named type is what the getter asks for. A lambda stored here would still be
              // called on destruction, but scripts would read back nothing.
              d.onDestroy = ScriptDestroyCallback{std::move(*fn)};
            } else {
              // Leaves the std::function empty, which DestroyDetector tests for before it calls.
              d.onDestroy = nullptr;
            }
          });
}

}  // namespace

// The three groups have internal linkage and are reached only from here, so a further group takes
// effect once it is called in this function.
void BindExtendClasses() {
  BindSceneObjectExtend();
  BindEngineExtension();
  BindComponents();
}
