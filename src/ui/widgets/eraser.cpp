/*
 * Turns pointer positions into erased discs and keeps count of the pixels cleared. Awake() finds
 * the image and the camera, and Start() makes the texture copy, so nothing can be erased before
 * Start() has run. The pointer handlers feed Erase(), which maps the position to a pixel, clears
 * around it and updates the percentage. Once isFinish is set, the handlers return at once.
 */
#include "ui/widgets/eraser.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

void Eraser::RegisterType() {
  NOX_COMPONENT(Eraser, kTypeName, engine::Behaviour)
      .Field("brushRadius", &Eraser::brushRadius)
      .Field("finishPercent", &Eraser::finishPercent)
      .Field("drawOffset", &Eraser::drawOffset);
}

void Eraser::Awake() {
  raw_image_ = GetComponent<engine::RawImage>();
  camera_ = engine::Camera::main();
}

void Eraser::Start() {
  isFinish = false;
  erase_length_ = 0.0f;
  engine::RawImage* image = raw_image_.Get();
  // The cast gives null for a missing image, an empty texture or a texture of another kind.
  // texture_ then stays null and each later Erase() returns without effect.
  auto* source = image ? dynamic_cast<engine::Texture2D*>(image->texture.Get()) : nullptr;
  if (!source) {
    engine::Console::Error("Eraser '" + name() + "': no readable texture on the raw image; nothing can be erased");
    return;
  }
  width_ = source->width();
  height_ = source->height();
  // Erasing works on a copy so that the source texture keeps its pixels. texture_ owns the copy;
  // the image is only given its raw pointer.
  texture_ = std::make_shared<engine::Texture2D>(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) texture_->SetPixel(x, y, source->GetPixel(x, y));
  texture_->Apply();
  image->texture = texture_.get();
  // The total counts all pixels, but Erase() counts only those that were not transparent yet. If
  // 2000 of 10000 pixels start transparent, the share tops out at 0.8, so finishPercent has to lie
  // at or below that.
  texture_length_ = static_cast<float>(width_) * static_cast<float>(height_);
}

void Eraser::OnPointerDown(engine::PointerEventData& eventData) {
  if (isFinish) return;
  last_erased_point_ = eventData.position;
  Erase(eventData.position);
  // Runs on each press until the cover is finished, after the disc has been cleared.
  if (eraseStartEvent) eraseStartEvent();
}

void Eraser::OnDrag(engine::PointerEventData& eventData) {
  if (isFinish) return;
  last_event_point_ = eventData.position;
  // Distance is measured from the last erased point, not the last event. With an offset of 10, a
  // move of 6 erases nothing, and a further 6 the same way makes 12 and erases. Nothing is filled
  // in between two discs.
  if (glm::distance(last_event_point_, last_erased_point_) < drawOffset) return;
  Erase(last_event_point_);
  last_erased_point_ = last_event_point_;
}

void Eraser::OnPointerUp(engine::PointerEventData& eventData) {
  if (isFinish) return;
  // No distance check here, so the end of a stroke is cleared even when it is shorter than
  // drawOffset.
  Erase(eventData.position);
}

void Eraser::Erase(const glm::vec2& screen) {
  engine::Camera* camera = camera_.Get();
  if (!texture_ || !camera) {
    if (!camera) engine::Console::Error("Eraser '" + name() + "': no main camera");
    return;
  }
  world_point_ = camera->ScreenToWorldPoint({screen, 0.0f});
  local_point_ = transform()->InverseTransformPoint(world_point_);
  // Local coordinates start at the middle of the image, pixels at a corner, hence the shift by
  // half the size. For a 200 by 100 texture, local (0, 0) becomes pixel (100, 50) and (-100, -50)
  // becomes (0, 0).
  pixel_ = {static_cast<int>(local_point_.x) + width_ / 2, static_cast<int>(local_point_.y) + height_ / 2};
  // A centre outside the texture clears nothing, even where the disc would reach over the edge.
  if (pixel_.x < 0 || pixel_.x >= width_ || pixel_.y < 0 || pixel_.y >= height_) return;
  const int r = brushRadius;
  for (int i = -r; i <= r; ++i) {
    for (int j = -r; j <= r; ++j) {
      // Keeps the square loop to a disc: with r = 2, offset (2, 0) gives 4 and stays, (2, 1) gives
      // 5 and is skipped.
      if (i * i + j * j > r * r) continue;
      const int x = pixel_.x + i, y = pixel_.y + j;
      if (x < 0 || x >= width_ || y < 0 || y >= height_) continue;
      engine::Color32 c = texture_->GetPixel(x, y);
      // Overlapping discs meet pixels that are already clear; skipping them keeps each pixel from
      // being counted twice.
      if (c.a == 0) continue;
      c.a = 0;
      texture_->SetPixel(x, y, c);
      erase_length_ += 1.0f;
    }
  }
  texture_->Apply();
  // Rounded to whole hundredths, so the finish can come slightly early: 8960 of 10000 pixels gives
  // 0.90 and meets a limit of 0.9, while 8940 gives 0.89 and does not.
  last_percent_ = std::round(erase_length_ / texture_length_ * 100.0f) / 100.0f;
  if (last_percent_ >= finishPercent && !isFinish) {
    // Set before the event runs, so a callback that feeds in another touch cannot trigger the
    // finish again.
    isFinish = true;
    if (engine::RawImage* image = raw_image_.Get()) image->set_enabled(false);
    if (eraseFinishEvent) eraseFinishEvent();
  }
}
