// A ray: it does not move, turns toward its target fish, and once per
// activation hits up to `iNeedNum` valid fish under its box; it lives one
// second.
#pragma once

#include "fishing/bullet/fishing_normal_bullet.h"

class FishingRayBullet : public FishingNormalBullet {
 public:
  static void RegisterType();
  void Fly() override;
  void FlyToAim() override;
  void OnRecycle() override;

  bool firstTime() const { return bFirstTime; }

 protected:
  void Step() override;

 private:
  // Runs one step that only aims.
  void AimOnce();

  bool bFirstTime = true;
};
