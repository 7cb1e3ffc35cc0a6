// The screen-to-canvas converter of a root canvas object. The first one to
// wake becomes the process-wide instance and keeps it until it is destroyed;
// each remembers its own transform as the canvas.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/object/transform.h"

namespace Foundation::UI {

class UICoordinateConvertor : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Foundation.UI.UICoordinateConvertor";
  static void RegisterType();

  // The live process-wide instance, or null.
  static UICoordinateConvertor* instance();
  engine::Transform* canvasTrans() const { return canvasTrans_.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Transform> canvasTrans_;
};

}  // namespace Foundation::UI
