// The global maximum shader level of detail: sub-shaders above it are skipped.
#pragma once

namespace engine {

class ShaderLevel {
 public:
  static constexpr int kUnlimited = -1;
  static int globalMaximumLOD();
  static void set_globalMaximumLOD(int lod);
};

}  // namespace engine
