#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/SingletonComponent.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class LevelDatabase;
class PlayerSetting;
class BiomeSetting;
class SkinSetting;
class RankSetting;

/// Holds the authored settings assets, loaded by resource name when it is created (by every
/// copy, also one that the singleton step discards). Reach it through GameSetting::Instance().
class GameSetting : public SingletonComponent<GameSetting> {
  public:
    /// The level list ("LevelDatabase").
    const LevelDatabase& Level() const;
    /// Input tuning ("PlayerSetting").
    const PlayerSetting& Player() const;
    /// Biome catalogue ("BiomeSetting").
    const BiomeSetting& Biome() const;
    /// Skin catalogue and gift order ("SkinSetting").
    const SkinSetting& Skin() const;
    /// Rank table ("RankSetting").
    const RankSetting& Rank() const;

    /// Whether all five assets were loaded.
    bool IsComplete() const { return _missing.empty(); }
    /// The resource names that were missing or not of the expected type.
    const std::vector<std::string>& MissingAssets() const { return _missing; }

    /// Resource names, in loading order.
    static constexpr const char* LEVEL_DATABASE = "LevelDatabase";
    static constexpr const char* PLAYER_SETTING = "PlayerSetting";
    static constexpr const char* BIOME_SETTING = "BiomeSetting";
    static constexpr const char* SKIN_SETTING = "SkinSetting";
    static constexpr const char* RANK_SETTING = "RankSetting";

    /// Registers this component and every settings type it loads.
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    template <class T>
    std::shared_ptr<const T> LoadSetting(const char* name);

    std::shared_ptr<const LevelDatabase> _level;
    std::shared_ptr<const PlayerSetting> _player;
    std::shared_ptr<const BiomeSetting> _biome;
    std::shared_ptr<const SkinSetting> _skin;
    std::shared_ptr<const RankSetting> _rank;
    std::vector<std::string> _missing;
};

}  // namespace game
