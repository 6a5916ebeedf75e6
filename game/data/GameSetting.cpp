/*
 * Loads the five settings assets when the component awakes and hands them out by reference. Awake
 * fills the pointers through LoadSetting, which collects the names of failed assets in _missing,
 * and then asks the application to quit if there are any. The accessors go through Require, so
 * using one before Awake, or after its asset failed to load, throws std::runtime_error instead of
 * reading a null pointer.
 */
#include "game/data/GameSetting.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "game/data/BiomeSetting.h"
#include "game/data/LevelDatabase.h"
#include "game/data/PlayerSetting.h"
#include "game/data/RankSetting.h"
#include "game/data/SkinSetting.h"

namespace game {

namespace {
template <class T>
const T& Require(const std::shared_ptr<const T>& setting, const char* name) {
    // Name the asset: a bare null access would say nothing about what is wrong with the build.
    if (!setting) throw std::runtime_error(std::string("settings asset \"") + name + "\" is not loaded");
    // The caller gets no share in ownership, so the reference must not be kept beyond this
    // component's pointer.
    return *setting;
}
}  // namespace

const LevelDatabase& GameSetting::Level() const {
    return Require(_level, LEVEL_DATABASE);
}
const PlayerSetting& GameSetting::Player() const {
    return Require(_player, PLAYER_SETTING);
}
const BiomeSetting& GameSetting::Biome() const {
    return Require(_biome, BIOME_SETTING);
}
const SkinSetting& GameSetting::Skin() const {
    return Require(_skin, SKIN_SETTING);
}
const RankSetting& GameSetting::Rank() const {
    return Require(_rank, RANK_SETTING);
}

template <class T>
std::shared_ptr<const T> GameSetting::LoadSetting(const char* name) {
    std::shared_ptr<const T> setting = engine::Resources::Load<T>(name);
    if (!setting) {
        // A failure is noted and the load goes on, so one start reports all the failed assets
        // rather than the first alone.
        _missing.emplace_back(name);
        engine::Log::Error(std::string("GameSetting: the settings asset \"") + name +
                           "\" is missing or not of its type (assets/resources/" + name +
                           ".json); the game cannot start without it");
    }
    return setting;
}

void GameSetting::Awake() {
    SingletonComponent::Awake();
    // Names left from an earlier run would make IsComplete false even after a full load.
    _missing.clear();
    _level = LoadSetting<LevelDatabase>(LEVEL_DATABASE);
    _player = LoadSetting<PlayerSetting>(PLAYER_SETTING);
    _biome = LoadSetting<BiomeSetting>(BIOME_SETTING);
    _skin = LoadSetting<SkinSetting>(SKIN_SETTING);
    _rank = LoadSetting<RankSetting>(RANK_SETTING);
    // A build without its settings stops at once, with the names above, rather than failing
    // somewhere later at the first reader.
    if (!_missing.empty()) engine::Application::Quit();
}

void GameSetting::RegisterType(engine::TypeRegistry& registry) {
    LevelDatabase::RegisterType(registry);
    PlayerSetting::RegisterType(registry);
    BiomeSetting::RegisterType(registry);
    SkinSetting::RegisterType(registry);
    RankSetting::RegisterType(registry);
    registry.AddComponent<GameSetting>("GameSetting");
}

CATCHBACK_REGISTER_TYPE(GameSetting);

}  // namespace game
