// The game list of a build: its default game id and, per game, the name (also
// the name of the game's resource folder), the id and the resource package
// numbers. A JSON data asset ("type": "GameInfoConfig"), built in or inside a
// bundle; fields that are missing keep their defaults.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/asset.h"

class GameInfoConfig : public engine::Asset {
 public:
  NOX_ASSET_CLASS();

  struct GameIdName {
    std::string strGameName;
    int32_t iGameId = 0;
    // Shared so the game list in memory hands out the asset's own list.
    std::shared_ptr<std::vector<int32_t>> iGameSeq = std::make_shared<std::vector<int32_t>>();
  };

  int32_t iGameId = 0;
  std::vector<GameIdName> m_lstGames;

  // Throws, naming the field, when a field is of the wrong kind.
  static std::shared_ptr<engine::Asset> FromJson(const nlohmann::json& fields, engine::AssetLoadContext& context);
};
