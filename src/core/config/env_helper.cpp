/*
 * Holds the process-wide game id and UI anchors, and resolves the game's name through the game
 * list.
 */
#include "core/config/env_helper.h"

#include "core/config/game_config_info.h"
#include "core/launch/launcher.h"

engine::Handle<engine::Transform> EnvHelper::UIRoot;
engine::Handle<engine::Behaviour> EnvHelper::MainBehaviour;
int32_t EnvHelper::GameID = 0;

void EnvHelper::init(int32_t id) {
  if (Launcher::CommandLine.empty()) GameID = id;
}

void EnvHelper::SetGameId(int32_t id) { GameID = id; }

int32_t EnvHelper::GetGameId() { return GameID == 0 ? kFallbackGameId : GameID; }

// Looks up the effective id, so an unset one asks for the name of game 46.
std::string EnvHelper::GetGameName() { return GameConfigInfo::Instance()->GetGameNameByGameId(GetGameId()); }
