/*
 * Registers the mover types and starts 2D fish on their paths. Both Create functions run the
 * shared CreateWith and differ in the parser and cache they pass, while Warmup fills the keyed
 * cache ahead of time so that later Create calls find their records there.
 */
#include "fishing/mover/fishing_runtime.h"

#include "platform/assets/text_asset.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "resources/config/resource_loader_config.h"
#include "resources/loader/resource_loader.h"

using UnusedInScript::FishingDatas;

void FishMoverBase::RegisterType() {
  NOX_COMPONENT(FishMoverBase, "FishMoverBase", engine::Behaviour);
}
void FishingRuntime::RegisterType() {
  NOX_COMPONENT(FishingRuntime, "FishingRuntime", FishMoverBase);
}
void FishingRuntimeEx::RegisterType() {
  NOX_COMPONENT(FishingRuntimeEx, "FishingRuntimeEx", FishMoverBase);
}

// The caches stay apart because the parsers can disagree on one file: a Scale without "y" reads 0
// there with the keyed one and 1 with the other.
std::map<std::string, FishingDatas> FishingRuntime::DictFishingDatas;
std::map<std::string, FishingDatas> FishingRuntimeEx::DictFishingDatas;


FishingRuntime* FishingRuntime::Create(engine::SceneObject* root, const std::string& fileName,
                                       const FishPathOptions& options) {
  return CreateWith<FishingRuntime>(root, fileName, options, DictFishingDatas, kCurveFolder + fileName,
                                    &FishingDatas::ParseFrom);
}

FishingRuntimeEx* FishingRuntimeEx::Create(engine::SceneObject* root, const std::string& fileName,
                                           const FishPathOptions& options) {
  return CreateWith<FishingRuntimeEx>(root, fileName, options, DictFishingDatas,
                                      std::string(FishingRuntime::kCurveFolder) + fileName, &FishingDatas::ParseFromEx);
}

void FishingRuntime::Warmup() {
  // One file cached by an earlier Create is enough to skip the warm-up.
  if (!DictFishingDatas.empty()) return;
  auto assets = ResourceLoader::LoadAllAssets(kCurveBundle, engine::TextAsset::StaticType());
  if (!assets) return;
  for (const auto& asset : *assets) {
    auto* text = dynamic_cast<engine::TextAsset*>(asset.get());
    if (!text || text->text().empty()) continue;
    // Must equal the fileName given to Create, so an asset named "a" is found as "a.bytes".
    const std::string key = asset->name() + ".bytes";
    if (DictFishingDatas.contains(key)) continue;
    DictFishingDatas.emplace(key, FishingDatas::ParseFrom(text->text()));
  }
  // The cache holds parsed records, so the text assets can be let go before the bundle is
  // unloaded.
  assets->clear();
  if (ResourceLoaderConfig::EnabledABMode()) ResourceLoader::UnloadObj(kCurveBundle);
}
