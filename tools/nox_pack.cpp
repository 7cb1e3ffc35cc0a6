// nox-pack: makes the files nox-client reads.
#include <cstdio>
#include <string_view>

namespace {

void PrintHelp(std::FILE* out) {
  std::fprintf(out, "usage: nox-pack VERB [ARGS...]\n\nverbs:\n  --help    this text\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
    PrintHelp(stdout);
    return argc < 2 ? 2 : 0;
  }
  std::fprintf(stderr, "nox-pack: unknown verb '%s' (see nox-pack --help)\n", argv[1]);
  return 2;
}
