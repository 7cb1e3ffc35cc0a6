#include "core/config/game_config_info.h"

void GameConfigInfo::LoaderGameConfigFromRes(const GameInfoConfig* asset) { GameInfoListToMap(asset); }

void GameConfigInfo::LoaderGameConfigFromAb() {}
