// Menu paths of the framework's editor tools, in the two wordings the tools
// use. Headless builds have no editor menus; the paths stay readable for the
// scripts.
#pragma once

#include <string>

namespace Nox {

// Holds static strings only, so an instance carries no data. They are inline, which lets the
// header define them while the including files share one object per path. The literals are narrow,
// so size() counts bytes, not characters: in UTF-8, M_Root_TotalTools is 4 + 9 = 13 bytes long.
class NoxMenuItemIni {
 public:
  NoxMenuItemIni() = default;
  // Ends in a slash so that an entry name can be appended directly. The paths below spell the root
  // out again, so changing this string does not move them.
  static inline const std::string M_Root = "Nox/";
  static inline const std::string M_Root_TotalTools = "Nox/主界面";
  // The trailing asterisk is part of the stored text; a comparison with the same path without it
  // fails.
  static inline const std::string M_Pack_AB = "Nox/打包/AB工具*";
  static inline const std::string M_Pack_Build = "Nox/打包/Build*";
  static inline const std::string M_Pack_Android = "Nox/打包/Android";
  static inline const std::string M_Pack_IOS = "Nox/打包/IOS";
  static inline const std::string M_Pack_Lua = "Nox/打包/Lua*";
  static inline const std::string M_Pack_Module = "Nox/打包/分包编辑器窗口";
  static inline const std::string M_PackTools_Module = "Nox/打包/分包工具窗口";
  static inline const std::string M_Tools_Root = "Nox/工具/";
  static inline const std::string M_EmmyLua = "Nox/工具/EmmyLua/EmmyLua 工具*";
  static inline const std::string M_AssetsLink = "Nox/工具/资源链图";
  static inline const std::string M_AB_Report = "Nox/工具/生成AssetBundle报告";
  static inline const std::string M_Scene_Check = "Nox/工具/场景资源检查";
  static inline const std::string M_Shader_CheckMat = "Nox/Shader/检查材质";
  static inline const std::string M_Test = "Nox/Nox/测试/测试工具*";
  static inline const std::string M_Res_Mgr = "Nox/管理器信息/资源*";
};

// Names found in both classes hold the same text, so a path changed in one must be changed in the
// other to keep them equal. Some paths appear here under another name: M1_Scene_Check equals
// M_Scene_Check above.
class NoxMenuItemIni_Zh {
 public:
  NoxMenuItemIni_Zh() = default;
  static inline const std::string M_Root = "Nox/";
  static inline const std::string M_Root_TotalTools = "Nox/主界面";
  static inline const std::string M_Pack_AB = "Nox/打包/AB工具*";
  static inline const std::string M_Pack_Build = "Nox/打包/Build*";
  static inline const std::string M_Pack_Android = "Nox/打包/Android";
  static inline const std::string M_Pack_IOS = "Nox/打包/IOS";
  static inline const std::string M_Pack_Lua = "Nox/打包/Lua*";
  static inline const std::string M_EmmyLua = "Nox/工具/EmmyLua/EmmyLua 工具*";
  static inline const std::string M_AssetsLink = "Nox/工具/资源链图";
  static inline const std::string M_AB_Report = "Nox/工具/生成AssetBundle报告";
  static inline const std::string M_Test = "Nox/Nox/测试/测试工具*";
  static inline const std::string M1_MgrInfo = "Nox/管理器信息/";
  // A group prefix with its closing slash: appending Android gives the text of M_Pack_Android.
  static inline const std::string M1_Pack = "Nox/打包/";
  static inline const std::string M1_Test = "Nox/测试/";
  static inline const std::string M1_Tools = "Nox/工具/";
  static inline const std::string M1_ShaderTools = "Nox/Shader/";
  static inline const std::string M1_Mgr_ABInfo = "Nox/管理器信息/AB*";
  static inline const std::string M1_Mgr_ResInfo = "Nox/管理器信息/资源*";
  static inline const std::string M1_EmmyLua = "Nox/工具/EmmyLua/";
  static inline const std::string M1_Scene_Check = "Nox/工具/场景资源检查";
  static inline const std::string M1_Check_Mat = "Nox/Shader/检查材质";
};

}  // namespace Nox
