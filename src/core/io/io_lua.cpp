// The scripts' view of the path, file and folder helpers. Paths come from the
// scripts as they stand: these helpers are the scripts' own file access.
#include "core/io/directory_utils.h"
#include "core/io/file_utils.h"
#include "core/io/path_utility.h"
#include "core/launch/startup_bindings.h"
#include "platform/lua/lua_bind.h"

// Registers the input and output helpers with the Lua binding layer under the names the scripts
// use. The quoted names are the contract with the scripts: a C++ method can be renamed freely as
// long as its string stays, but a changed string breaks the scripts that use it. MatchesWildcard
// and the SHFILEOPSTRUCT record are not bound, so they stay on the C++ side.
void BindIoClasses() {
  using engine::lua::Bind;
  using engine::lua::Defaults;
  using Nox::DirectoryUtils;
  using Nox::SearchOption;
  // The listing functions and DeleteFilesInFolder take a SearchOption, and these two names are how
  // a script spells its values.
  engine::lua::BindEnum<SearchOption>("Nox.SearchOption")
      .Value("TopDirectoryOnly", SearchOption::TopDirectoryOnly)
      .Value("AllDirectories", SearchOption::AllDirectories);
  // A pointer to a function does not carry its C++ default arguments, so Defaults(false) states
  // again the value of the last parameter of UniformPath and UniformPathR; keep it equal to the
  // one in the header. The constants and GetFileProtocol are bound as properties, so a script
  // reads GetFileProtocol as a value although it is a method in C++. GetEditorAssetsPath,
  // GetFilePathFromFileName and GetPathFromFileName are bound although they answer empty text, and
  // EngineDeleteFilesInFolder although it does nothing, so script calls to them still resolve.
  Bind<DirectoryUtils>("Nox.DirectoryUtils")
      .StaticProperty("FO_DELETE", [] { return DirectoryUtils::FO_DELETE; })
      .StaticProperty("FOF_ALLOWUNDO", [] { return DirectoryUtils::FOF_ALLOWUNDO; })
      .StaticProperty("FOF_NOCONFIRMATION", [] { return DirectoryUtils::FOF_NOCONFIRMATION; })
      .Static("UniformPath", &DirectoryUtils::UniformPath, Defaults(false))
      .Static("UniformPathR", &DirectoryUtils::UniformPathR, Defaults(false))
      .Static("GetFolderPath", &DirectoryUtils::GetFolderPath)
      .Static("GetFolderName", &DirectoryUtils::GetFolderName)
      .Static("GetFilePathWithOutExt", &DirectoryUtils::GetFilePathWithOutExt)
      .Static("GetCurProjectPath", &DirectoryUtils::GetCurProjectPath)
      .Static("GetExePath", &DirectoryUtils::GetExePath)
      .Static("GetRelPathToAssets", &DirectoryUtils::GetRelPathToAssets)
      .Static("GetEditorAssetsPath", &DirectoryUtils::GetEditorAssetsPath)
      .Static("GetFilePathFromFileName", &DirectoryUtils::GetFilePathFromFileName)
      .Static("GetPathFromFileName", &DirectoryUtils::GetPathFromFileName)
      .Static("GetPlatformName", &DirectoryUtils::GetPlatformName)
      .StaticProperty("GetFileProtocol", [] { return DirectoryUtils::GetFileProtocol(); })
      .Static("GetFileListInPath", &DirectoryUtils::GetFileListInPath)
      .Static("GetFolderListInPath", &DirectoryUtils::GetFolderListInPath)
      .Static("GetFolderAndFile", &DirectoryUtils::GetFolderAndFile)
      .Static("GetAllFilesInAssets", &DirectoryUtils::GetAllFilesInAssets)
      .Static("GetFileSize", &DirectoryUtils::GetFileSize)
      .Static("ReadAllBytes", &DirectoryUtils::ReadAllBytes)
      .Static("FileExistsWithDifferentCase", &DirectoryUtils::FileExistsWithDifferentCase)
      .Static("IsOccupied", &DirectoryUtils::IsOccupied)
      .Static("EnsurePath", &DirectoryUtils::EnsurePath)
      .Static("CopyFileTo", &DirectoryUtils::CopyFileTo)
      .Static("CopyFileToFolder", &DirectoryUtils::CopyFileToFolder)
      .Static("CopyFolderTo", &DirectoryUtils::CopyFolderTo)
      .Static("DeleteFolder", &DirectoryUtils::DeleteFolder)
      .Static("DeleteFilesInFolder", &DirectoryUtils::DeleteFilesInFolder)
      .Static("EngineDeleteFilesInFolder", &DirectoryUtils::EngineDeleteFilesInFolder)
      .Static("DeleteFilesInFolder_Trash", &DirectoryUtils::DeleteFilesInFolder_Trash);
  // WriteToFile and AddToFile answer false on failure, while ReadFromFile shows one only as empty
  // text.
  Bind<Nox::FileUtils>("Nox.FileUtils")
      .Static("ReadFromFile", &Nox::FileUtils::ReadFromFile)
      .Static("WriteToFile", &Nox::FileUtils::WriteToFile)
      .Static("AddToFile", &Nox::FileUtils::AddToFile);
  // PathUtility sits outside the Nox namespace in C++, and its script name has no "Nox." prefix
  // either.
  Bind<PathUtility>("PathUtility")
      .Static("EnsureExistDirectory", &PathUtility::EnsureExistDirectory)
      .Static("EnsureExistFileDirectory", &PathUtility::EnsureExistFileDirectory)
      .Static("EnsureNotExistDirectory", &PathUtility::EnsureNotExistDirectory)
      .Static("EnsureNotExistFileDirectory", &PathUtility::EnsureNotExistFileDirectory)
      .Static("EnsureNotExistFile", &PathUtility::EnsureNotExistFile)
      .Static("CopyFolder", &PathUtility::CopyFolder);
}
