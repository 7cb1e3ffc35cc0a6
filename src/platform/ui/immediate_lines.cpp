/*
 * Records debug lines in one shared state. Projection and material calls change that state, and
 * each line copies both as they stand, so they must be set before the line is drawn.
 */
#include "platform/ui/immediate_lines.h"

namespace engine {
namespace {

// Main thread only, like the GUI passes that draw.
struct State {
  std::vector<ImmediateLines::Line> drawn;
  std::vector<bool> orthoStack;
  bool ortho = false;
  const Asset* material = nullptr;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void ImmediateLines::PushMatrix() { S().orthoStack.push_back(S().ortho); }

void ImmediateLines::PopMatrix() {
  State& s = S();
  // A pop without a push leaves the projection as it is.
  if (s.orthoStack.empty()) return;
  s.ortho = s.orthoStack.back();
  s.orthoStack.pop_back();
}

void ImmediateLines::LoadOrtho() { S().ortho = true; }

void ImmediateLines::SetPass(const Asset* material, int) { S().material = material; }

void ImmediateLines::DrawLine(const glm::vec3& from, const glm::vec3& to) {
  State& s = S();
  s.drawn.push_back({from, to, s.material, s.ortho});
}

const std::vector<ImmediateLines::Line>& ImmediateLines::Drawn() { return S().drawn; }

int ImmediateLines::MatrixDepth() { return static_cast<int>(S().orthoStack.size()); }

// Only the lines go: projection, stack and material carry over into the next pass, while Clear
// resets them too.
void ImmediateLines::BeginPass() { S().drawn.clear(); }

void ImmediateLines::Clear() { S() = State{}; }

}  // namespace engine
