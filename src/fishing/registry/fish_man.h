// The registry from fish id to the fish's status component, with the count
// of registered perspective fish that lets hit casts skip the perspective
// world when it is empty.
#pragma once

#include <unordered_map>

#include "core/singleton/singleton.h"
#include "platform/object/object.h"

class FishStatusControl;

class FishMan : public Singleton<FishMan>, public engine::Object {
 public:
  using Singleton<FishMan>::Destroy;
  void AddFishInfo(int iFishId, FishStatusControl* fishStatusControl);
  void RemoveFishInfo(int iFishId);
  // Null for an unknown id or a component destroyed since it was added.
  FishStatusControl* GetFishInfo(int iFishId) const;
  void ClearFishInfo();

  int iFishPerNum = 0;
  bool bNotHaveFishPerState = false;

  int Count() const { return static_cast<int>(dicFishInfo.size()); }

 private:
  friend class Singleton<FishMan>;
  FishMan() = default;

  struct Entry {
    engine::Handle<FishStatusControl> fish;
    // The flag as last seen, for a component destroyed before its removal.
    bool fishPer = false;
  };
  std::unordered_map<int, Entry> dicFishInfo;
};
