// A scratch-off cover on a raw image: touches and drags clear discs of the
// cover's pixels (alpha to 0) in a copy of its texture; once the share of
// cleared pixels reaches `finishPercent` the cover disappears and the finish
// event runs once. The image is taken to be shown at its native pixel size
// with its pivot in the middle.
#pragma once

#include <functional>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/assets/texture2d.h"
#include "platform/object/behaviour.h"
#include "platform/render/camera.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/raw_image.h"

class Eraser : public engine::Behaviour,
               public engine::PointerDownHandler,
               public engine::DragHandler,
               public engine::PointerUpHandler {
 public:
  static constexpr const char* kTypeName = "Eraser";
  static void RegisterType();

  std::function<void()> eraseFinishEvent;
  std::function<void()> eraseStartEvent;
  int brushRadius = 50;
  float finishPercent = 0.9f;
  float drawOffset = 10.0f;
  bool isFinish = false;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  engine::Texture2D* texture() const { return texture_.get(); }
  float eraseLength() const { return erase_length_; }
  float percent() const { return last_percent_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Erase(const glm::vec2& screen);

  engine::Handle<engine::RawImage> raw_image_;
  std::shared_ptr<engine::Texture2D> texture_;
  int width_ = 0, height_ = 0;
  float texture_length_ = 0.0f;
  float erase_length_ = 0.0f;
  engine::Handle<engine::Camera> camera_;
  glm::vec2 last_event_point_{0.0f};
  glm::vec2 last_erased_point_{0.0f};
  glm::vec3 world_point_{0.0f}, local_point_{0.0f};
  glm::ivec2 pixel_{0};
  float last_percent_ = 0.0f;
};
