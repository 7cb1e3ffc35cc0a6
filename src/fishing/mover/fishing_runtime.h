// The 2D fish path movers: FishingRuntime reads path files with the keyed
// reader and can warm its cache from the curve bundle in one go;
// FishingRuntimeEx reads them with the field-name reader. Each keeps its own
// cache of the files it has read.
#pragma once

#include <map>
#include <string>

#include "fishing/mover/fish_mover_base.h"

class FishingRuntime : public FishMoverBase {
 public:
  static void RegisterType();
  static constexpr const char* kCurveFolder = "gorvan3d/res/BaseCommon/Fish_Curve/";
  static constexpr const char* kCurveBundle = "gorvan3d/res/basecommon/fish_curve_dir.bundle";

  static void Warmup();
  static FishingRuntime* Create(engine::SceneObject* root, const std::string& fileName,
                                const FishPathOptions& options = {});

  static std::map<std::string, UnusedInScript::FishingDatas> DictFishingDatas;
  UnusedInScript::FishingDatas Datas;

 protected:
  int PointCount() const override { return static_cast<int>(Datas.Datas.size()); }
  UnusedInScript::FishingData& PointAt(int index) override { return Datas.Datas[static_cast<size_t>(index)]; }
  bool FullPath3D() const override { return Datas.Is3D; }
  bool PauseAgainZeroes() const override { return true; }
};

class FishingRuntimeEx : public FishMoverBase {
 public:
  static void RegisterType();
  static FishingRuntimeEx* Create(engine::SceneObject* root, const std::string& fileName,
                                  const FishPathOptions& options = {});

  static std::map<std::string, UnusedInScript::FishingDatas> DictFishingDatas;
  UnusedInScript::FishingDatas Datas;

 protected:
  int PointCount() const override { return static_cast<int>(Datas.Datas.size()); }
  UnusedInScript::FishingData& PointAt(int index) override { return Datas.Datas[static_cast<size_t>(index)]; }
  bool FullPath3D() const override { return Datas.Is3D; }
};
