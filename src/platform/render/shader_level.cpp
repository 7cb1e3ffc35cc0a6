#include "platform/render/shader_level.h"

namespace engine {
namespace {
int g_lod = ShaderLevel::kUnlimited;  // main thread only
}  // namespace

int ShaderLevel::globalMaximumLOD() { return g_lod; }
void ShaderLevel::set_globalMaximumLOD(int lod) { g_lod = lod; }

}  // namespace engine
