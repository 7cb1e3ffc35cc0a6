/*
 * Builds the game list asset from parsed JSON, checking the kind of each field it reads. FromJson
 * takes the top-level id, then hands each list entry to ReadGame; both use ReadInt for integers. A
 * missing field leaves the member's default, while one of the wrong kind throws through Refuse, so
 * no partly filled asset is returned.
 */
#include "core/config/game_info_config.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

NOX_ASSET_TYPE(GameInfoConfig, engine::Asset, "GameInfoConfig")

namespace {

[[noreturn]] void Refuse(const std::string& what) { throw std::invalid_argument(what); }

void ReadInt(const nlohmann::json& obj, const char* key, int32_t& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  if (!it->is_number_integer()) Refuse(std::string("field '") + key + "' is not an integer");
  out = it->get<int32_t>();
}

GameInfoConfig::GameIdName ReadGame(const nlohmann::json& obj) {
  if (!obj.is_object()) Refuse("an entry of 'm_lstGames' is not an object");
  GameInfoConfig::GameIdName game;
  if (auto it = obj.find("strGameName"); it != obj.end()) {
    if (!it->is_string()) Refuse("field 'strGameName' is not a text");
    game.strGameName = it->get<std::string>();
  }
  ReadInt(obj, "iGameId", game.iGameId);
  if (auto it = obj.find("iGameSeq"); it != obj.end()) {
    if (!it->is_array()) Refuse("field 'iGameSeq' is not a list");
    for (const auto& n : *it) {
      if (!n.is_number_integer()) Refuse("an entry of 'iGameSeq' is not an integer");
      // The struct's own initializer has already made an empty list, so entries can be appended
      // without a null check, and a game without this field still holds a list.
      game.iGameSeq->push_back(n.get<int32_t>());
    }
  }
  return game;
}

}  // namespace

std::shared_ptr<engine::Asset> GameInfoConfig::FromJson(const nlohmann::json& fields, engine::AssetLoadContext&) {
  auto config = std::make_shared<GameInfoConfig>();
  ReadInt(fields, "iGameId", config->iGameId);
  if (auto it = fields.find("m_lstGames"); it != fields.end()) {
    if (!it->is_array()) Refuse("field 'm_lstGames' is not a list");
    for (const auto& entry : *it) config->m_lstGames.push_back(ReadGame(entry));
  }
  return config;
}
