// script-cache: a group's "config.bytes" archive from a folder of Lua sources.
#include "arg_parser.h"
#include "core/crypto/script_cache_archive.h"
#include "file_io.h"
#include "verb_table.h"

namespace nox_pack {
namespace {

int ScriptCache(std::string_view verb, const VerbArgs& args) {
  const ArgParser p(args, {}, {});
  if (!p.error().empty()) return Fail(verb, p.error(), kUsage);
  if (p.positional().size() != 2) return Fail(verb, "expects GROUP_FOLDER and OUT", kUsage);
  std::string error;
  const auto records = ScriptCacheArchive::FromFolder(p.positional()[0], &error);
  if (!records) return Fail(verb, error);
  // An empty list is not a failure of FromFolder, which reports those by returning no value and
  // filling error. It therefore needs a message of its own here, and stops the verb from writing
  // an archive without records.
  if (records->empty()) return Fail(verb, "no .lua or .lua.txt file below '" + p.positional()[0] + "'");
  engine::Bytes file;
  // Packing goes to memory first, so a failure here returns before OUT is written.
  if (!ScriptCacheArchive::Pack(*records, file, &error)) return Fail(verb, error);
  if (!WriteFileReplacing(p.positional()[1], file, error)) return Fail(verb, error);
  return kOk;
}

const VerbRegistration kScriptCache{
    {"script-cache", "GROUP_FOLDER OUT",
     "archive the .lua/.lua.txt files below a group's folder (ui/panel.lua is record ui.panel) as config.bytes",
     &ScriptCache}};

}  // namespace
}  // namespace nox_pack
