/*
 * Gives the writable resource names their starting values, taking the two key words from the build
 * settings; GameConfig::RootPath strips the trailing slash of MAIN_AB_PATH.
 */
#include "core/config/resources_ini.h"

#include "nox/build_settings.h"

namespace Nox {

std::string ResourcesIni::AB_ROOT_NAME = "Res/";
std::string ResourcesIni::MAIN_AB_PATH = "Assets/Res/";
std::string ResourcesIni::AssetBundleMap_Key = nox::settings::kWordAssetMap;
std::string ResourcesIni::AssetBundle_Depend_Key = nox::settings::kWordBundleDepend;
std::string ResourcesIni::AssetBundle_Map_FileName = "assetbundle_map.bytes";
std::string ResourcesIni::AssetBundle_Depend_FileName = "assetbundle_depend.bytes";

}  // namespace Nox
