/*
 * Maps a fish id to a handle on its status component and, in step with the map, counts the
 * perspective fish so that callers can test one flag.
 */
#include "fishing/registry/fish_man.h"

#include "fishing/registry/fish_status_control.h"

void FishMan::AddFishInfo(int iFishId, FishStatusControl* fishStatusControl) {
  if (!fishStatusControl) return;
  auto [it, added] = dicFishInfo.try_emplace(iFishId);
  it->second.fish = fishStatusControl;
  // A repeated id swaps in the new component and leaves the count as it was.
  if (!added) return;
  it->second.fishPer = fishStatusControl->bFishPer;
  if (fishStatusControl->bFishPer) {
    ++iFishPerNum;
    bNotHaveFishPerState = false;
  }
}

void FishMan::RemoveFishInfo(int iFishId) {
  auto it = dicFishInfo.find(iFishId);
  if (it == dicFishInfo.end()) return;
  const FishStatusControl* fish = it->second.fish.Get();
  // The live component's flag decides; the stored copy stands in once the handle is null.
  if (fish ? fish->bFishPer : it->second.fishPer) {
    --iFishPerNum;
    if (iFishPerNum <= 0) bNotHaveFishPerState = true;
  }
  dicFishInfo.erase(it);
}

FishStatusControl* FishMan::GetFishInfo(int iFishId) const {
  auto it = dicFishInfo.find(iFishId);
  return it == dicFishInfo.end() ? nullptr : it->second.fish.Get();
}

void FishMan::ClearFishInfo() {
  dicFishInfo.clear();
  iFishPerNum = 0;
  bNotHaveFishPerState = true;
}
