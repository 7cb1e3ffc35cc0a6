/*
 * Null-tolerant wrappers over transforms, files and particle systems: each checks its input first
 * and leaves the engine untouched when there is nothing to work on.
 */
#include <filesystem>
#include <system_error>

#include "core/utility/utility.h"
#include "platform/console/console.h"

void Utility::SetParent(engine::Transform* from, engine::Transform* parent) {
  if (!from) {
    engine::Console::Warning("SetParent from is null");
    return;
  }
  if (!parent) {
    engine::Console::Warning("SetParent parent is null");
    return;
  }
  from->SetParent(parent, false);
  from->set_localPosition(glm::vec3(0.0f));
  // The quaternion constructor takes w first, so this is the identity rotation.
  from->set_localRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  from->set_localScale(glm::vec3(1.0f));
}

bool Utility::FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::vector<engine::Particle>> Utility::GetParticles(engine::ParticleSystem* ps) {
  if (!ps || ps->particleCount() == 0) return std::nullopt;
  // The buffer is sized beforehand because the system writes into it.
  std::vector<engine::Particle> particles(static_cast<size_t>(ps->particleCount()));
  if (ps->GetParticles(particles) == 0) return std::nullopt;
  return particles;
}

void Utility::SetParticles(engine::ParticleSystem* ps, const std::vector<engine::Particle>* particles) {
  // An empty list does not clear the system; its particles stay as they are.
  if (!ps || !particles || particles->empty()) return;
  ps->SetParticles(*particles);
}
