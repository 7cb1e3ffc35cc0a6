#include "core/config/game_info_config.h"

#include <nlohmann/json.hpp>

namespace {

bool ReadInt(const nlohmann::json& obj, const char* key, int32_t& out, std::string& error) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_number_integer()) {
    error = std::string("field '") + key + "' is not an integer";
    return false;
  }
  out = it->get<int32_t>();
  return true;
}

bool ReadGame(const nlohmann::json& obj, GameInfoConfig::GameIdName& game, std::string& error) {
  if (!obj.is_object()) {
    error = "an entry of 'm_lstGames' is not an object";
    return false;
  }
  if (auto it = obj.find("strGameName"); it != obj.end()) {
    if (!it->is_string()) {
      error = "field 'strGameName' is not a text";
      return false;
    }
    game.strGameName = it->get<std::string>();
  }
  if (!ReadInt(obj, "iGameId", game.iGameId, error)) return false;
  if (auto it = obj.find("iGameSeq"); it != obj.end()) {
    if (!it->is_array()) {
      error = "field 'iGameSeq' is not a list";
      return false;
    }
    for (const auto& n : *it) {
      if (!n.is_number_integer()) {
        error = "an entry of 'iGameSeq' is not an integer";
        return false;
      }
      game.iGameSeq->push_back(n.get<int32_t>());
    }
  }
  return true;
}

}  // namespace

bool GameInfoConfig::FromJson(const nlohmann::json& fields, GameInfoConfig& out, std::string& error) {
  if (!fields.is_object()) {
    error = "the fields are not an object";
    return false;
  }
  GameInfoConfig read;
  if (!ReadInt(fields, "iGameId", read.iGameId, error)) return false;
  if (auto it = fields.find("m_lstGames"); it != fields.end()) {
    if (!it->is_array()) {
      error = "field 'm_lstGames' is not a list";
      return false;
    }
    for (const auto& entry : *it) {
      GameIdName game;
      if (!ReadGame(entry, game, error)) return false;
      read.m_lstGames.push_back(std::move(game));
    }
  }
  out = std::move(read);
  return true;
}
