// A particle effect drawn inside the UI, as a stand-in: every frame, before
// the canvases draw, it refreshes its mesh (counted). One global switch stops
// every refresh; effects whose object's name is on the black list have their
// object deactivated and are skipped while listed.
#pragma once

#include <string>

#include "platform/object/behaviour.h"
#include "platform/ui/name_black_list.h"

namespace engine {

class UIParticle : public Behaviour {
 public:
  static void RegisterType();

  bool IsInBlackList = false;
  static inline bool IsAllEnabled = true;

  int refreshes() const { return refreshes_; }

  static void AddToBlackParticle(const std::string& name);
  static void RemoveFromBlackParticle(const std::string& name);
  static void ClearBlackParticles();
  static void SetEnable(bool enable) { IsAllEnabled = enable; }
  static const std::vector<std::string>& BlackList();

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  int refreshes_ = 0;
};

}  // namespace engine
