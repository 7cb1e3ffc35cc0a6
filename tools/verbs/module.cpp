// module: the ".luac.bytes" module file of one Lua source for a module path.
#include <filesystem>

#include "arg_parser.h"
#include "file_io.h"
#include "platform/app/safe_relative_path.h"
#include "scripting/cache/lua_module_file.h"
#include "verb_table.h"

namespace nox_pack {
namespace {

int Module(std::string_view verb, const VerbArgs& args) {
  const ArgParser p(args, {}, {});
  if (!p.error().empty()) return Fail(verb, p.error(), kUsage);
  if (p.positional().size() != 3) return Fail(verb, "expects MODULE, SOURCE and OUT_FOLDER", kUsage);
  const std::string& name = p.positional()[0];
  const auto rel = engine::SafeRelativePath(LuaModuleFile::RelativePath(name));
  // The name must come through SafeRelativePath unchanged: a path that was merely tidied would put
  // the file somewhere other than where its module name points. An empty name or path is refused
  // as well, since only the ending would remain as the file name.
  if (name.empty() || !rel || rel->empty() || *rel != LuaModuleFile::RelativePath(name))
    return Fail(verb, "'" + name + "' is not a module path (a.b.c)", kUsage);
  if (const std::string problem = OutputFolderProblem(p.positional()[2]); !problem.empty())
    return Fail(verb, problem);
  engine::Bytes source;
  std::string error;
  if (!ReadWholeFile(p.positional()[1], source, error)) return Fail(verb, error);
  // For a.b.c and out this gives out/a/b/c.luac.bytes.
  const std::filesystem::path out =
      std::filesystem::path(p.positional()[2]) / (*rel + std::string(LuaModuleFile::kEnding));
  // Make takes the dotted name, not the file path, just as the demo verb passes it.
  if (!WriteFileReplacing(out, LuaModuleFile::Make(source, name), error)) return Fail(verb, error);
  return kOk;
}

const VerbRegistration kModule{
    {"module", "MODULE SOURCE OUT_FOLDER",
     "encipher a Lua source as module MODULE's file (a.b.c -> OUT_FOLDER/a/b/c.luac.bytes)", &Module}};

}  // namespace
}  // namespace nox_pack
