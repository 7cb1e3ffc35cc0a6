// md5: lower-case MD5 of files in the form manifests and md5sum use.
#include <cstdio>

#include "arg_parser.h"
#include "platform/codec/digest.h"
#include "verb_table.h"

namespace nox_pack {
namespace {

int Md5(std::string_view verb, const VerbArgs& args) {
  const ArgParser p(args, {}, {});
  if (!p.error().empty()) return Fail(verb, p.error(), kUsage);
  if (p.positional().empty()) return Fail(verb, "expects at least one FILE", kUsage);
  // A file that cannot be read does not end the run: its failure code is kept while the loop goes
  // on. For a, missing, b the digests of a and b are still printed, and the verb returns the
  // failure code.
  int code = kOk;
  for (const std::string& file : p.positional()) {
    std::string error;
    const auto digest = engine::Digest::OfFile(engine::DigestKind::Md5, file, &error);
    if (!digest) {
      code = Fail(verb, "cannot read '" + file + "': " + error);
      continue;
    }
    // Two spaces part digest and name, as in md5sum's text-mode lines.
    std::printf("%s  %s\n", engine::HexLower(*digest).c_str(), file.c_str());
  }
  return code;
}

const VerbRegistration kMd5{{"md5", "FILE...", "print the lower-case MD5 of each file", &Md5}};

}  // namespace
}  // namespace nox_pack
