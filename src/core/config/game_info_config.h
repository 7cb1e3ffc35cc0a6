// The game list of a build: its default game id and, per game, the name (also
// the name of the game's resource folder), the id and the resource package
// numbers. Shipped as a data asset, built in or inside a bundle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class GameInfoConfig {
 public:
  struct GameIdName {
    std::string strGameName;
    int32_t iGameId = 0;
    // Shared so the game list in memory hands out the asset's own list.
    std::shared_ptr<std::vector<int32_t>> iGameSeq = std::make_shared<std::vector<int32_t>>();
  };

  int32_t iGameId = 0;
  std::vector<GameIdName> m_lstGames;

  // Reads the serialized fields; a field that is missing keeps its default,
  // one of the wrong kind fails with a message naming it.
  static bool FromJson(const nlohmann::json& fields, GameInfoConfig& out, std::string& error);
};
