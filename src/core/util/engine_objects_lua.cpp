// The engine's object classes as the scripts name them. The helpers add
// their extension methods to these classes; the engine types' own members
// are bound where they are needed.
#include "core/util/util_bindings.h"
#include "platform/lua/lua_bind.h"
#include "platform/object/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"

void BindEngineObjectClasses() {
  using engine::lua::Bind;
  Bind<engine::SceneObject>("engine.SceneObject").Base<engine::Object>();
  Bind<engine::Component>("engine.Component").Base<engine::Object>();
  Bind<engine::Transform>("engine.Transform").Base<engine::Component>();
  Bind<engine::Behaviour>("engine.Behaviour").Base<engine::Component>();
  Bind<engine::RectTransform>("engine.RectTransform").Base<engine::Component>();
  Bind<engine::Camera>("engine.Camera").Base<engine::Behaviour>();
  Bind<engine::RawImage>("engine.RawImage").Base<engine::Behaviour>();
  Bind<engine::Image>("engine.Image").Base<engine::Behaviour>();
}
