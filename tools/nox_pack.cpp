// nox-pack: makes the files nox-client reads. `nox-pack --help` lists the verbs.
#include <cstdio>
#include <string_view>

#include "verb_table.h"

namespace {

// Names and texts are string_views, which need not end in a zero byte, so each is printed with its
// length through %.*s.
void PrintHelp(std::FILE* out) {
  std::fprintf(out, "usage: nox-pack VERB [ARGS...]\n\nverbs:\n");
  for (const auto& verb : nox_pack::VerbTable::All()) {
    std::fprintf(out, "  %-14.*s %.*s\n", static_cast<int>(verb.name.size()), verb.name.data(),
                 static_cast<int>(verb.summary.size()), verb.summary.data());
    std::fprintf(out, "  %-14s nox-pack %.*s %.*s\n", "", static_cast<int>(verb.name.size()), verb.name.data(),
                 static_cast<int>(verb.usage.size()), verb.usage.data());
  }
  std::fprintf(out, "  %-14s this text\n", "--help");
}

}  // namespace

int main(int argc, char** argv) {
  // A missing verb is a usage error, so the help goes to stderr; help that was asked for goes to
  // stdout and succeeds.
  if (argc < 2) {
    PrintHelp(stderr);
    return nox_pack::kUsage;
  }
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(stdout);
    return nox_pack::kOk;
  }
  const nox_pack::Verb* verb = nox_pack::VerbTable::Find(name);
  if (!verb) {
    std::fprintf(stderr, "nox-pack: unknown verb '%s' (see nox-pack --help)\n", argv[1]);
    return nox_pack::kUsage;
  }
  // For "nox-pack bundle in out" the verb gets {"in", "out"}, and its result becomes the exit
  // status.
  const nox_pack::VerbArgs args(argv + 2, argv + argc);
  return verb->run(verb->name, args);
}
