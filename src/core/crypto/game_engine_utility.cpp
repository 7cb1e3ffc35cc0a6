/*
 * Forwards both calls to the shared stream packers, adding its own name so that a logged failure
 * shows which pair was used.
 */
#include "core/crypto/game_engine_utility.h"

#include "core/crypto/lzma_packing.h"

namespace GameEngine {

bool Utility::Compress(engine::MemoryStream* input, engine::MemoryStream* output) {
  return nox::crypto::PackStream(input, output, "GameEngine.Utility.Compress");
}

bool Utility::Decompress(engine::MemoryStream* input, engine::MemoryStream* output) {
  return nox::crypto::UnpackStream(input, output, "GameEngine.Utility.Decompress");
}

}  // namespace GameEngine
