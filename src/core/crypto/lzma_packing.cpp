/*
 * Runs the LZMA-alone codec from one memory stream to another, taking the whole input at once
 * whatever its position was.
 */
#include "core/crypto/lzma_packing.h"

#include <string>

#include "platform/codec/lzma_alone.h"
#include "platform/console/console.h"
#include "platform/text/format.h"

namespace nox::crypto {

bool PackStream(engine::MemoryStream* input, engine::MemoryStream* output, std::string_view caller) {
  if (!input || !output || input->Length() == 0) return false;
  input->Seek(0);
  engine::Bytes packed;
  std::string error;
  if (!engine::LzmaAlone::Encode(input->data(), packed, &error)) {
    engine::Console::Error(engine::Format("{0}: cannot pack {1} bytes: {2}", caller, input->Length(), error));
    return false;
  }
  // The codec is given the bytes themselves, so the position is moved by hand to look fully read;
  // after a failed pack it stays at the start.
  input->Seek(input->Length());
  output->Write(packed);
  return true;
}

bool UnpackStream(engine::MemoryStream* input, engine::MemoryStream* output, std::string_view caller) {
  if (!input || !output || input->Length() == 0) return false;
  input->Seek(0);
  engine::Bytes plain;
  std::string error;
  const bool ok = engine::LzmaAlone::Decode(input->data(), plain, &error);
  input->Seek(input->Length());
  // Written before the result is checked, so damaged input still yields its decoded part.
  output->Write(plain);
  if (!ok)
    engine::Console::Error(engine::Format("{0}: cannot unpack {1} bytes: {2}", caller, input->Length(), error));
  return ok;
}

}  // namespace nox::crypto
