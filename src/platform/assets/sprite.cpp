/*
 * Makes sprites by two routes that share the checks in Fits. Create works over a caller's texture
 * and answers a bad request with a log line and null; FromJson loads the texture through the
 * context and throws instead. Only the second gives the sprite a shared hold on its texture.
 */
#include "platform/assets/sprite.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_load_context.h"
#include "platform/console/console.h"
#include "platform/math/json_glm.h"

namespace engine {

NOX_ASSET_TYPE(Sprite, Asset, "Sprite")

bool Sprite::Fits(const Texture2D* texture, const SpriteRect& rect, float pixelsPerUnit, std::string* why) {
  // The null test comes first because later tests read the texture's size. Writing `!(x > 0)` also
  // refuses NaN, which `x <= 0` would let through. Touching the edge is allowed: on a 64 pixel
  // wide texture, x 32 with width 32 passes and x 33 does not.
  if (!texture) {
    *why = "there is no texture";
  } else if (!(rect.width > 0) || !(rect.height > 0)) {
    *why = "the rectangle has no area";
  } else if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > static_cast<float>(texture->width()) ||
             rect.y + rect.height > static_cast<float>(texture->height())) {
    *why = "the rectangle reaches outside the " + std::to_string(texture->width()) + " x " +
           std::to_string(texture->height()) + " texture";
  } else if (!(pixelsPerUnit > 0)) {
    *why = "pixels per unit must be positive";
  } else {
    return true;
  }
  return false;
}

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, SpriteRect rect, glm::vec2 pivot, float pixelsPerUnit) {
  std::string why;
  if (!Fits(texture, rect, pixelsPerUnit, &why)) {
    Console::Error("Sprite: cannot make a sprite: " + why);
    return nullptr;
  }
  return std::unique_ptr<Sprite>(new Sprite(texture, nullptr, rect, pivot, pixelsPerUnit));
}

std::shared_ptr<Asset> Sprite::FromJson(const nlohmann::json& json, AssetLoadContext& context) {
  const auto ref = json.find("texture");
  if (ref == json.end() || !ref->is_object() || !ref->contains("asset") || !(*ref)["asset"].is_string())
    throw std::runtime_error("no \"texture\": {\"asset\": path} reference");
  auto texture = context.LoadReference<Texture2D>((*ref)["asset"].get<std::string>());
  if (!texture) throw std::runtime_error("its texture cannot be loaded");
  SpriteRect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  // A given rectangle replaces the full-texture default as a whole: if its width is left out it
  // becomes 0, which Fits refuses.
  if (auto r = json.find("rect"); r != json.end()) {
    rect = {r->value("x", 0.0f), r->value("y", 0.0f), r->value("width", 0.0f), r->value("height", 0.0f)};
  }
  const glm::vec2 pivot = json.value("pivot", glm::vec2(0.5f, 0.5f));
  const float ppu = json.value("pixelsPerUnit", kDefaultPixelsPerUnit);
  std::string why;
  if (!Fits(texture.get(), rect, ppu, &why)) throw std::runtime_error(why);
  // Taken before the move, since the order in which the constructor's arguments are evaluated is
  // unspecified and get() could otherwise read an emptied pointer.
  Texture2D* raw = texture.get();
  return std::shared_ptr<Sprite>(new Sprite(raw, std::move(texture), rect, pivot, ppu));
}

}  // namespace engine
