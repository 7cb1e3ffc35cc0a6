// Any bytes as an asset file of each JSON kind: a scene, a template and the
// typed data assets the game registers.
#include "core/config/game_info_config.h"
#include "fuzz_support.h"
#include "platform/animation/animation_clip.h"
#include "platform/assets/asset_file.h"
#include "platform/assets/shader_variant_collection.h"
#include "platform/assets/sprite.h"
#include "platform/render/render_pipeline_asset.h"
#include "rendering/level/level_data.h"
#include "rendering/level/scene_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  static const bool registered = [] {
    engine::AssetTypes::Register<GameInfoConfig>();
    engine::AssetTypes::Register<engine::RenderPipelineAsset>();
    engine::AssetTypes::Register<engine::ShaderVariantCollection>();
    engine::AssetTypes::Register<engine::Sprite>();
    engine::AssetTypes::Register<engine::AnimationClip>();
    engine::AssetTypes::Register<engine::RuntimeAnimatorController>();
    engine::AssetTypes::Register<Tools::SceneEditor::LevelData>();
    engine::AssetTypes::Register<Tools::SceneEditor::SceneData>();
    return true;
  }();
  (void)registered;
  const std::span<const std::uint8_t> bytes(data, size);
  // No resolver: references are left empty, so only this file is read.
  for (const char* path : {"fuzz.scene", "fuzz.prefab", "fuzz.asset"}) (void)engine::LoadAssetFromBytes(path, bytes, {});
  return 0;
}
