#include "core/pool/reference_loans.h"

#include <mutex>
#include <unordered_map>

namespace GameEngine {
namespace {

struct Loans {
  std::mutex lock;
  std::unordered_map<const IReference*, std::unique_ptr<IReference>> held;
};

// Never destroyed, like the pool's collections: lent objects are engine
// objects and may outlive the engine's object table at exit.
Loans& TheLoans() {
  static Loans& loans = *new Loans;
  return loans;
}

}  // namespace

IReference* ReferenceLoans::Lend(std::unique_ptr<IReference> reference) {
  IReference* raw = reference.get();
  if (!raw) return nullptr;
  Loans& l = TheLoans();
  std::lock_guard<std::mutex> lock(l.lock);
  l.held.emplace(raw, std::move(reference));
  return raw;
}

std::unique_ptr<IReference> ReferenceLoans::Reclaim(const IReference* reference) {
  Loans& l = TheLoans();
  std::lock_guard<std::mutex> lock(l.lock);
  const auto it = l.held.find(reference);
  if (it == l.held.end()) return nullptr;
  std::unique_ptr<IReference> back = std::move(it->second);
  l.held.erase(it);
  return back;
}

int ReferenceLoans::Count() {
  Loans& l = TheLoans();
  std::lock_guard<std::mutex> lock(l.lock);
  return static_cast<int>(l.held.size());
}

}  // namespace GameEngine
