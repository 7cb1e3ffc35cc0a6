// The game list in memory: filled from the game-list asset while the launcher
// wakes, and again from the bundles once the game resource loader runs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/config/game_info_config.h"
#include "core/singleton/singleton.h"
#include "platform/object/object.h"

// Also an engine object, so the scripts can hold the instance.
class GameConfigInfo : public Singleton<GameConfigInfo>, public engine::Object {
 public:
  using ResNumList = std::shared_ptr<std::vector<int32_t>>;
  // Dropping the instance, not destroying an engine object.
  using Singleton<GameConfigInfo>::Destroy;

  // Fills the list from `asset`; with none, from the list asset through a
  // launcher-side loader.
  void LoaderGameConfigFromRes(const GameInfoConfig* asset);
  // Refills the list from the bundles; nothing changes when the load gives none.
  void LoaderGameConfigFromAb();

  int32_t GetDefaultID();
  std::string GetGameNameByGameId(int32_t id);
  // The stored list itself, or a new empty one for an id that is not listed.
  ResNumList GetResNumByGameId(int32_t id);
  // The stored id list itself; refills keep the same object.
  std::vector<int32_t>& GetLstGameId() { return m_lstGameId; }

  // Replaces the list with the asset's (none changes nothing).
  void GameInfoListToMap(const GameInfoConfig* asset);

 private:
  friend class Singleton<GameConfigInfo>;
  GameConfigInfo() = default;

  int32_t m_iDefaultGameId = 0;
  std::map<int32_t, std::string> m_dicGameName;
  std::map<int32_t, ResNumList> m_dicResNum;
  std::vector<int32_t> m_lstGameId;
};
