// What a draw of the camera's visible renderers selects and how it orders
// them: shader pass tags, sorting, render-queue range and layer masks. Fixed
// size values, so recording a draw allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/object/object.h"

namespace engine {

struct RenderQueueRange {
  int32_t lowerBound = 0;
  int32_t upperBound = 5000;
  static constexpr RenderQueueRange all() { return {0, 5000}; }
  static constexpr RenderQueueRange opaque() { return {0, 2500}; }
  static constexpr RenderQueueRange transparent() { return {2501, 5000}; }
  bool operator==(const RenderQueueRange&) const = default;
};

enum class SortingCriteria : int32_t {
  None = 0,
  // Sorting layer, render queue, front to back, state-change optimisation.
  CommonOpaque = 1,
  // Sorting layer, render queue, back to front, state-change optimisation.
  CommonTransparent = 2,
};

// Shader pass tags by interned id, in the order a draw tries them.
class ShaderTagList {
 public:
  static constexpr std::size_t kCapacity = 8;
  ShaderTagList() = default;
  // Names past the capacity are dropped.
  ShaderTagList(std::initializer_list<std::string_view> names);

  // Ignored once full.
  void Add(std::string_view name);
  std::size_t size() const { return count_; }
  int32_t operator[](std::size_t i) const { return ids_[i]; }
  bool operator==(const ShaderTagList& other) const;

 private:
  std::array<int32_t, kCapacity> ids_{};
  std::size_t count_ = 0;
};

struct DrawingSettings {
  ShaderTagList shaderTags;
  SortingCriteria sorting = SortingCriteria::CommonOpaque;
  // A material drawn in place of every renderer's own (none: their own).
  ObjectRef overrideMaterial;
  int32_t overrideMaterialPassIndex = 0;
  bool operator==(const DrawingSettings&) const = default;
};

struct FilteringSettings {
  static constexpr uint32_t kEveryRenderingLayer = 0xFFFFFFFFu;
  RenderQueueRange renderQueueRange = RenderQueueRange::all();
  uint32_t layerMask = 0xFFFFFFFFu;
  uint32_t renderingLayerMask = kEveryRenderingLayer;
  bool excludeMotionVectorObjects = false;
  bool operator==(const FilteringSettings&) const = default;
};

}  // namespace engine
