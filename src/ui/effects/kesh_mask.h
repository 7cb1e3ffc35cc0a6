// A UI mask that also clips the particle systems and meshes under it: their
// renderers get per-renderer material instances, and every instance is told
// the mask's world rectangle ("_KeshMaskRect": bottom-left x, y, top-right
// x, y) and softness ("_KeshMaskOnUI": 1, softness x, y, 1). It collects
// again when the target's direct child count changes and refreshes the
// rectangle when its size changes; when it goes, the renderers get their
// shared materials back.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/material_renderer.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"

class KeshMask : public engine::Mask {
 public:
  static constexpr const char* kTypeName = "KeshMask";
  static void RegisterType();

  glm::ivec2 m_Softness{1, 1};
  engine::Handle<engine::RectTransform> targetRectTransform;

  struct RendererData {
    engine::Handle<engine::MaterialRenderer> renderer;
    engine::MaterialRenderer::Materials sharedMaterials;
  };
  const std::vector<std::shared_ptr<engine::Material>>& instancedMaterials() const { return instanced_; }
  const std::vector<RendererData>& renderers() const { return renderers_; }

  void CollectMaterials();
  void RefreshMaskRect();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override { RestoreAndClean(); }

 private:
  void RestoreAndClean();
  void Take(engine::MaterialRenderer* renderer);

  int child_count_ = 0;
  glm::vec2 size_{0.0f};
  std::vector<std::shared_ptr<engine::Material>> instanced_;
  std::vector<RendererData> renderers_;
};
