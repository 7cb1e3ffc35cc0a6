// encrypt / decrypt: the enciphered-file envelope with a purpose word's key
// or a raw key, with or without the magic header.
#include <algorithm>

#include "arg_parser.h"
#include "core/crypto/pack_cipher.h"
#include "file_io.h"
#include "verb_table.h"

namespace nox_pack {
namespace {

constexpr std::string_view kCipherUsage = "(--word WORD | --key TEXT) [--no-header] IN OUT";

struct CipherJob {
  PackCipher cipher;
  std::string in;
  std::string out;
};

// Answers 0 with `job` filled, or the exit code of the usage error it printed.
int ParseJob(std::string_view verb, const VerbArgs& args, CipherJob& job) {
  const ArgParser p(args, {"--no-header"}, {"--word", "--key"});
  if (!p.error().empty()) return Fail(verb, p.error(), kUsage);
  const auto word = p.Option("--word");
  const auto key = p.Option("--key");
  if (word.has_value() == key.has_value()) return Fail(verb, "give exactly one of --word WORD and --key TEXT", kUsage);
  if ((word && word->empty()) || (key && key->empty())) return Fail(verb, "the word or key is empty", kUsage);
  if (p.positional().size() != 2) return Fail(verb, "expects IN and OUT files", kUsage);
  job.cipher.kind = word ? PackCipher::KeyKind::Word : PackCipher::KeyKind::RawKey;
  job.cipher.text = word ? *word : *key;
  job.cipher.header = !p.Flag("--no-header");
  job.in = p.positional()[0];
  job.out = p.positional()[1];
  return kOk;
}

int Encrypt(std::string_view verb, const VerbArgs& args) {
  CipherJob job;
  if (const int code = ParseJob(verb, args, job)) return code;
  InputFile plain;
  std::string error;
  if (!plain.Open(job.in, error)) return Fail(verb, error);
  // Enciphered straight into the mapped output: no buffer between the files.
  OutputFile out;
  const std::size_t size = job.cipher.EncipheredSize(plain.bytes().size());
  if (!out.Create(job.out, size, error)) return Fail(verb, error);
  job.cipher.EncipherInto(plain.bytes(), out.bytes());
  if (!out.Commit(size, error)) return Fail(verb, error);
  return kOk;
}

int Decrypt(std::string_view verb, const VerbArgs& args) {
  CipherJob job;
  if (const int code = ParseJob(verb, args, job)) return code;
  InputFile file;
  std::string error;
  if (!file.Open(job.in, error)) return Fail(verb, error);
  // The body is copied into the mapped output (zero past it) and deciphered
  // there; a body that does not decipher leaves the target untouched.
  const engine::ByteView body = job.cipher.Body(file.bytes());
  OutputFile out;
  if (!out.Create(job.out, PackCipher::DecipherBufferSize(body.size()), error)) return Fail(verb, error);
  std::copy(body.begin(), body.end(), out.bytes().begin());
  const auto size = job.cipher.DecipherInPlace(out.bytes(), &error);
  if (!size) return Fail(verb, "'" + job.in + "' " + error);
  if (!out.Commit(*size, error)) return Fail(verb, error);
  return kOk;
}

const VerbRegistration kEncrypt{{"encrypt", kCipherUsage, "encipher a file (magic header + XXTEA body)", &Encrypt}};
const VerbRegistration kDecrypt{{"decrypt", kCipherUsage, "decipher a file made by encrypt", &Decrypt}};

}  // namespace
}  // namespace nox_pack
