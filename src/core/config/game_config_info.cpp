/*
 * Fills the id list and two maps from a game-list asset and answers lookups by id. Queries load
 * from the bundles when their map is empty, and if that load gives nothing, the next query tries
 * again.
 */
#include "core/config/game_config_info.h"

#include "platform/console/console.h"

void GameConfigInfo::GameInfoListToMap(const GameInfoConfig* asset) {
  if (!asset) return;
  m_iDefaultGameId = asset->iGameId;
  m_lstGameId.clear();
  m_dicGameName.clear();
  m_dicResNum.clear();
  for (const auto& game : asset->m_lstGames) {
    m_lstGameId.push_back(game.iGameId);
    // A repeated id is a data error of the list: the ids before it stay usable.
    if (m_dicGameName.count(game.iGameId)) {
      engine::Console::Error("GameConfigInfo: game id " + std::to_string(game.iGameId) +
                             " is listed twice; the game list stops at the repeated entry");
      return;
    }
    m_dicGameName.emplace(game.iGameId, game.strGameName);
    m_dicResNum.emplace(game.iGameId, game.iGameSeq);
  }
}

int32_t GameConfigInfo::GetDefaultID() {
  if (m_dicGameName.empty()) LoaderGameConfigFromAb();
  // A default that is not in the list reads as 0, the value EnvHelper treats as unset.
  return m_dicGameName.count(m_iDefaultGameId) ? m_iDefaultGameId : 0;
}

std::string GameConfigInfo::GetGameNameByGameId(int32_t id) {
  if (m_dicGameName.empty()) LoaderGameConfigFromAb();
  auto it = m_dicGameName.find(id);
  return it == m_dicGameName.end() ? "None" : it->second;
}

GameConfigInfo::ResNumList GameConfigInfo::GetResNumByGameId(int32_t id) {
  if (m_dicResNum.empty()) LoaderGameConfigFromAb();
  auto it = m_dicResNum.find(id);
  // An unlisted id gets a fresh empty vector instead of null, and filling it does not touch the
  // map.
  return it == m_dicResNum.end() ? std::make_shared<std::vector<int32_t>>() : it->second;
}
