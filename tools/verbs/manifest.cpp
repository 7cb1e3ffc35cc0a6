// manifest: turns a folder of published files into an update server version
// folder: "Version.txt" and "ResourceList.txt" listing every file below it
// with its length and MD5, in the layout the update driver reads.
#include <cstdio>
#include <filesystem>

#include "arg_parser.h"
#include "file_io.h"
#include "update/manifest/manifest_text.h"
#include "verb_table.h"
#include "version_manifest.h"

namespace nox_pack {
namespace {

namespace fs = std::filesystem;

int Manifest(std::string_view verb, const VerbArgs& args) {
  const ArgParser p(args, {}, {"--package"});
  if (!p.error().empty()) return Fail(verb, p.error(), kUsage);
  if (p.positional().size() != 2) return Fail(verb, "expects FOLDER and VERSION (major.branch)", kUsage);
  const std::string folder = p.positional()[0];
  const auto version = ParseVersionText(p.positional()[1]);
  if (!version) return Fail(verb, "VERSION must be two whole numbers from 0 up, like 3.1", kUsage);
  const auto package = nox::manifest::ParseInt32(p.Option("--package").value_or("1"));
  if (!package || *package < 0) return Fail(verb, "--package takes a whole number from 0 to 2147483647", kUsage);
  if (!fs::is_directory(folder)) return Fail(verb, "'" + folder + "' is not a folder");
  for (const char* out : {"Version.txt", "ResourceList.txt"})
    if (const std::string problem = OutputFileProblem(fs::path(folder) / out); !problem.empty())
      return Fail(verb, problem);

  std::string error;
  const auto manifest = WriteVersionManifest(folder, *version, *package, error);
  if (!manifest) return Fail(verb, error);
  std::printf("%d files, %lld bytes\n", manifest->files, static_cast<long long>(manifest->bytes));
  return kOk;
}

const VerbRegistration kManifest{{"manifest", "FOLDER MAJOR.BRANCH [--package N]",
                                  "write Version.txt and ResourceList.txt (with MD5s) for a folder of files",
                                  &Manifest}};

}  // namespace
}  // namespace nox_pack
