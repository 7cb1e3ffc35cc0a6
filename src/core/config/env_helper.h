// The current game's identity and the process-wide anchors the helpers use:
// the UI root and the long-lived behaviour that runs their step routines.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object/behaviour.h"
#include "platform/object/transform.h"

class EnvHelper {
 public:
  // An unset game id reads as this one.
  static constexpr int32_t kFallbackGameId = 46;

  static engine::Handle<engine::Transform> UIRoot;
  static engine::Handle<engine::Behaviour> MainBehaviour;
  // 0 means unset.
  static int32_t GameID;

  // Sets the game id only while there is no launch text (the launch text's
  // own "GameID" is the scripts' to apply, through SetGameId).
  static void init(int32_t id);
  static void SetGameId(int32_t id);
  static int32_t GetGameId();
  // Follows later changes of the id and of the game list.
  static std::string GetGameName();
};
