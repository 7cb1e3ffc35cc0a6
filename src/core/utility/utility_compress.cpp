/*
 * Forwards both directions to the shared packing functions and returns their result, passing the
 * calling method's name along.
 */
#include "core/crypto/lzma_packing.h"
#include "core/utility/utility.h"

bool Utility::Compress(engine::MemoryStream* input, engine::MemoryStream* output) {
  return nox::crypto::PackStream(input, output, "Utility.Compress");
}

bool Utility::Decompress(engine::MemoryStream* input, engine::MemoryStream* output) {
  return nox::crypto::UnpackStream(input, output, "Utility.Decompress");
}
