// A sprite: a rectangle of a texture drawn as one quad. Made by code over a
// texture (`Create`) or from a ".asset" file in the same source as its texture:
//   {"type": "Sprite", "texture": {"asset": "atlas.png"},
//    "rect": {"x": 0, "y": 0, "width": 32, "height": 32},
//    "pivot": {"x": 0.5, "y": 0.5}, "pixelsPerUnit": 100}
// The rectangle is in pixels from the texture's bottom left; the pivot is a
// fraction of the rectangle. A sprite loaded from a file keeps its texture
// alive; one made by code over a texture reads null once that texture is gone,
// as the texture belongs to whoever made it.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "platform/assets/asset.h"
#include "platform/assets/texture2d.h"

namespace engine {

struct SpriteRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const SpriteRect&) const = default;
};

class Sprite : public Asset {
 public:
  NOX_ASSET_CLASS();

  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, AssetLoadContext& context);

  // Null (logged) without a texture, for a rectangle of no area, one that
  // reaches outside the texture, or a pixels-per-unit that is not positive.
  static std::unique_ptr<Sprite> Create(Texture2D* texture, SpriteRect rect,
                                        glm::vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);

  Texture2D* texture() const { return texture_.Get(); }
  const SpriteRect& rect() const { return rect_; }
  glm::vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixels_per_unit_; }
  // The size in world units (the rectangle over pixels per unit).
  glm::vec2 size() const { return {rect_.width / pixels_per_unit_, rect_.height / pixels_per_unit_}; }

 private:
  Sprite(Texture2D* texture, std::shared_ptr<Texture2D> keep, SpriteRect rect, glm::vec2 pivot, float pixelsPerUnit)
      : texture_(texture), keep_(std::move(keep)), rect_(rect), pivot_(pivot), pixels_per_unit_(pixelsPerUnit) {}
  static bool Fits(const Texture2D* texture, const SpriteRect& rect, float pixelsPerUnit, std::string* why);

  Handle<Texture2D> texture_;
  std::shared_ptr<Texture2D> keep_;
  SpriteRect rect_;
  glm::vec2 pivot_;
  float pixels_per_unit_;
};

}  // namespace engine
