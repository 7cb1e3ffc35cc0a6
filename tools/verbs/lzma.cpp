// lzma / unlzma: the LZMA-alone layout with a known length and no end marker.
#include "arg_parser.h"
#include "file_io.h"
#include "platform/codec/lzma_alone.h"
#include "verb_table.h"

namespace nox_pack {
namespace {

// The two files of a verb that takes exactly IN OUT; false after printing the usage error.
bool InOut(std::string_view verb, const VerbArgs& args, std::string& in, std::string& out, int& code) {
  const ArgParser p(args, {}, {});
  if (!p.error().empty() || p.positional().size() != 2) {
    code = Fail(verb, p.error().empty() ? "expects IN and OUT files" : p.error(), kUsage);
    return false;
  }
  in = p.positional()[0];
  out = p.positional()[1];
  return true;
}

int Pack(std::string_view verb, const VerbArgs& args) {
  std::string in, out, error;
  int code = kOk;
  if (!InOut(verb, args, in, out, code)) return code;
  InputFile plain;
  engine::Bytes packed;
  if (!plain.Open(in, error)) return Fail(verb, error);
  if (!engine::LzmaAlone::Encode(plain.bytes(), packed, &error)) return Fail(verb, "'" + in + "': " + error);
  if (!WriteFileReplacing(out, packed, error)) return Fail(verb, error);
  return kOk;
}

int Unpack(std::string_view verb, const VerbArgs& args) {
  std::string in, out, error;
  int code = kOk;
  if (!InOut(verb, args, in, out, code)) return code;
  InputFile packed;
  engine::Bytes plain;
  if (!packed.Open(in, error)) return Fail(verb, error);
  if (!engine::LzmaAlone::Decode(packed.bytes(), plain, &error)) return Fail(verb, "'" + in + "': " + error);
  if (!WriteFileReplacing(out, plain, error)) return Fail(verb, error);
  return kOk;
}

const VerbRegistration kLzma{{"lzma", "IN OUT", "pack a file as LZMA-alone (known length, no end marker)", &Pack}};
const VerbRegistration kUnlzma{{"unlzma", "IN OUT", "unpack an LZMA-alone file", &Unpack}};

}  // namespace
}  // namespace nox_pack
