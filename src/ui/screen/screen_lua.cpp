// The screen-adaptation classes for the scripts. Rectangles and points cross
// as separate numbers; the convertor's statics fail the script's call when no
// convertor is in the scene.
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/lua/lua_bind.h"
#include "ui/canvas/ui_coordinate_convertor.h"
#include "ui/screen/safe_area_ext.h"
#include "ui/screen/screen_safe_area_drawer.h"
#include "ui/screen/ui_adapter.h"
#include "ui/ui_bindings.h"

namespace {

using engine::lua::Bind;
using Foundation::UI::UICoordinateConvertor;

// Turns an empty answer into an exception naming the member, so the callers below need no test of
// their own. With "getScaleFactor" the text reads "UICoordinateConvertor.getScaleFactor: no
// convertor is in the scene".
template <class T>
T Required(std::optional<T> value, const char* member) {
  if (!value) throw std::runtime_error(std::string("UICoordinateConvertor.") + member + ": no convertor is in the scene");
  return *value;
}

}  // namespace

void BindScreenClasses() {
  Bind<SafeAreaExt>("SafeAreaExt").Static("GetScreenSafeArea", [](float& x, float& y, float& width, float& height) {
    // Read once, so that the four numbers belong together. A cutout of 80 pixels on the left side
    // only gives x = 80 and y = 0.
    const engine::Rect r = SafeAreaExt::GetScreenSafeArea();
    x = r.x, y = r.y, width = r.width, height = r.height;
  });
  // BGRect goes through lambdas because the field is a handle while the scripts deal in the plain
  // pointer. StandResolution is not bound here, so scripts cannot change the reference size
  // through this class.
  Bind<UIAdapter>("UIAdapter")
      .Base<engine::Behaviour>()
      .Property("BGRect", [](const UIAdapter& a) { return a.BGRect.Get(); },
                [](UIAdapter& a, engine::RectTransform* rect) { a.BGRect = rect; })
      .Property("IsIgnoreSafeArea", &UIAdapter::IsIgnoreSafeArea)
      .Property("isLandscape", &UIAdapter::isLandscape)
      .Method("ApplySafeArea", &UIAdapter::ApplySafeArea)
      .Method("Update", [](UIAdapter& a) { a.Update(); });
  // mat has a getter and no setter, so scripts can only read it here.
  Bind<ScreenSafeAreaDrawer>("ScreenSafeAreaDrawer")
      .Base<engine::Behaviour>()
      .Property("mat", [](const ScreenSafeAreaDrawer& d) { return d.mat.get(); });
  Bind<UICoordinateConvertor>("Foundation.UI.UICoordinateConvertor")
      .Base<engine::Behaviour>()
      .Static("SetCanvasScalerMatch", [](engine::CanvasScaler& scaler) { UICoordinateConvertor::SetCanvasScalerMatch(scaler); })
      .Static("getScaleFactor", [] { return Required(UICoordinateConvertor::getScaleFactor(), "getScaleFactor"); })
      .Static("toUIWorld",
              [](float px, float py, float& x, float& y, float& z) {
                // Required throws before x, y and z are written, so a failed call leaves no
                // half-filled point.
                const glm::vec3 v = Required(UICoordinateConvertor::toUIWorld({px, py}), "toUIWorld");
                x = v.x, y = v.y, z = v.z;
              })
      .Static("toUIWorldDelta", [](float dx, float dy, float& x, float& y, float& z) {
        const glm::vec3 v = Required(UICoordinateConvertor::toUIWorldDelta({dx, dy}), "toUIWorldDelta");
        x = v.x, y = v.y, z = v.z;
      });
}
