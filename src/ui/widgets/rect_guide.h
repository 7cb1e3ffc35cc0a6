// The tutorial spotlight: a cover with a hole (drawn by the hole material
// of the image on its own object) and pointer handlers the scripts set, with
// the means to find the objects under a pointer event and hand the event on
// to one of them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/object/behaviour.h"
#include "platform/render/material.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_events.h"

class RectGuide : public engine::Behaviour,
                  public engine::PointerDownHandler,
                  public engine::PointerUpHandler,
                  public engine::PointerClickHandler {
 public:
  static constexpr const char* kTypeName = "RectGuide";
  static void RegisterType();
  using Handler = std::function<void(engine::PointerEventData&)>;

  engine::Handle<engine::SceneObject> mCenterObj;
  std::shared_ptr<engine::Material> material;
  Handler DownHandler, UpHandler, ClickHandler;

  void AddPointerDownAction(Handler handler) { DownHandler = std::move(handler); }
  void AddPointerUpAction(Handler handler) { UpHandler = std::move(handler); }
  void AddPointerClickAction(Handler handler) { ClickHandler = std::move(handler); }
  void OnPointerDown(engine::PointerEventData& eventData) override {
    if (DownHandler) DownHandler(eventData);
  }
  void OnPointerUp(engine::PointerEventData& eventData) override {
    if (UpHandler) UpHandler(eventData);
  }
  void OnPointerClick(engine::PointerEventData& eventData) override {
    if (ClickHandler) ClickHandler(eventData);
  }

  // Every UI hit at the event's position, topmost first.
  std::vector<engine::RaycastResult> GetRaycastResults(const engine::PointerEventData& eventData) const;
  // Delivers the event to the object's handlers: 1 down, 2 up, 3 submit,
  // 4 click; any other kind does nothing.
  static void ExEvents(engine::SceneObject* sceneObject, engine::PointerEventData& eventData, int kind);
  // "_Center" = (centre, 0), "_Silder" = size; the centre marker moves to `centre`.
  void SetHole(const glm::vec3& centre, float size);

 protected:
  void Start() override;
};
