// What a recorded command draws into or reads from: the camera's target, one
// of the renderer's two colour buffers, a temporary target by shader
// property id, or a render texture. Fixed-size values, so recording them
// allocates nothing.
#pragma once

#include <cstdint>

#include "platform/object/object.h"

namespace engine {

class RenderTexture;

enum class GraphicsFormat : int32_t {
  None = 0,
  R8G8B8A8_UNorm = 8,
  R8G8B8A8_SRGB = 29,
  R16G16B16A16_SFloat = 48,
  R32G32B32A32_SFloat = 52,
};

enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };

enum class RenderBufferLoadAction : int32_t { Load = 0, Clear = 1, DontCare = 2 };
enum class RenderBufferStoreAction : int32_t { Store = 0, Resolve = 1, StoreAndResolve = 2, DontCare = 3 };

struct RenderTargetIdentifier {
  enum class Kind : int32_t { None = 0, CameraTarget = 1, ColorBufferA = 2, ColorBufferB = 3, Temporary = 4, Texture = 5 };
  Kind kind = Kind::None;
  // The shader property id of a temporary target.
  int32_t id = -1;
  ObjectRef texture;

  static constexpr RenderTargetIdentifier CameraTarget() { return {Kind::CameraTarget, -1, {}}; }
  static constexpr RenderTargetIdentifier Temporary(int32_t propertyId) { return {Kind::Temporary, propertyId, {}}; }
  static RenderTargetIdentifier Of(const RenderTexture* texture);
  bool operator==(const RenderTargetIdentifier&) const = default;
};

}  // namespace engine
