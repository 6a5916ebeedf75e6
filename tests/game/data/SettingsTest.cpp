/*
 * Checks how GameSetting loads its five asset files, reports bad ones and hands the good ones to
 * readers. The fixture writes a complete set of JSON files under a temporary asset root; a test
 * replaces the files it needs and only then creates the holder, because the loading happens on
 * creation. A missing, mistyped or unreadable asset is listed by name, logged and makes the engine
 * ask to quit, while the others stay readable. The last tests cover the biome lookup and the rules
 * for the level list.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeInfo.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Value.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/data/BiomeSetting.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelDatabase.h"
#include "game/data/PlayerSetting.h"
#include "game/data/RankSetting.h"
#include "game/data/SkinSetting.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

namespace fs = std::filesystem;
using game::GameSetting;

namespace {

// Builds a level list of the given length as JSON text. The entry at index 3 is a bonus stage and
// the others are numbered by position, so five entries give Stage-1, Stage-2, Stage-3,
// Stage-Bonus1 and Stage-5; Stage-4 does not occur. With 0 the array is empty.
std::string LevelList(int entries) {
    std::string list = R"({"type": "LevelDatabase", "_levelSettings": [)";
    for (int i = 0; i < entries; ++i) {
        if (i) list += ", ";
        list +=
            i == 3 ? R"({"Name": "Stage-Bonus1"})" : R"({"Name": "Stage-)" + std::to_string(i + 1) + "\"}";
    }
    return list + "]}";
}

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The type names in the files are resolved through this registry, so the registration has
        // to come before a holder is created.
        GameSetting::RegisterType(engine::TypeRegistry::Global());
        Write("Materials/Ground.json", R"({"type": "Material", "_color": [0.2, 0.6, 0.2, 1]})");
        Write("LevelDatabase.json", LevelList(24));
        Write("PlayerSetting.json",
              R"({"type": "PlayerSetting", "_throwPower": 12, "_handDragSensitivity": 0.02,
                                        "_powerChargeDuration": 1.5, "_reticleDragSensitivity": 0.04})");
        Write("BiomeSetting.json",
              R"({"type": "BiomeSetting", "_biomeChangeInterval": 5, "_biomeOrder": ["WhiteStripe"],
                                       "_biomes": [{"_biome": "WhiteStripe", "_groundSurfaceMat": "Materials/Ground",
                                                    "_waterColor": [0, 0.4, 0.8, 1], "_fogColor": "#8080FF"}]})");
        Write("SkinSetting.json", R"({"type": "SkinSetting", "_increaseProgressAmountWhenLevelClear": 34,
                                      "_skins": [{"_squareImage": "Skins/Hand0.png"}, {"_squareImage": "Skins/Hand1.png"}],
                                      "_giftHandSkinPriority": [1, 0]})");
        Write("RankSetting.json",
              R"({"type": "RankSetting", "_rankTable": [{"_rankValue": 1, "_requiredXP": 0},
                                                                             {"_rankValue": 2, "_requiredXP": 5000}]})");
        db.SetRoot(_dir.string());
    }
    // Names are relative to the resources folder, and writing an existing name replaces the file
    // from SetUp, which is how the tests plant their faults.
    void Write(const std::string& name, const std::string& text) { _files.Write("resources/" + name, text); }
    GameSetting& Create(const char* name = "GameSetting") {
        return engine::SceneObject::Create(name).AddComponent<GameSetting>();
    }

    testsupport::TempAssets _files;
    // Members are built in the order written: the path refers into _files and db into engine, so
    // each must follow the one it refers to. On the way out the engine is destroyed before the
    // files.
    const fs::path& _dir = _files.Path();
    engine::Engine engine;
    engine::AssetDatabase& db = engine.GetSystem<engine::AssetDatabase>();
};

TEST_F(SettingsTest, TheFiveAssetsAreLoadedOnCreationAndReadThroughTheHolder) {
    testsupport::LogCapture log;
    GameSetting& settings = Create();
    EXPECT_TRUE(settings.IsComplete());
    EXPECT_EQ(GameSetting::Instance(), &settings);
    EXPECT_FALSE(engine.QuitRequested());

    ASSERT_EQ(settings.Level().LevelSettings().size(), 24u);
    EXPECT_EQ(settings.Level().LevelSettings()[3].Name, "Stage-Bonus1");
    EXPECT_TRUE(settings.Level().Faults().empty());
    EXPECT_FLOAT_EQ(settings.Player().HandDragSensitivity(), 0.02f);
    EXPECT_FLOAT_EQ(settings.Player().ReticleDragSensitivity(), 0.04f);
    EXPECT_FLOAT_EQ(settings.Player().ThrowPower(), 12.0f);

    const game::BiomeInfo& biome = settings.Biome().GetInfo(game::Biome::WhiteStripe);
    EXPECT_NE(biome.GroundSurfaceMat(), nullptr);
    EXPECT_EQ(biome.GroundSideMat(), nullptr);
    EXPECT_FLOAT_EQ(biome.WaterColor().b, 0.8f);
    EXPECT_EQ(settings.Biome().BiomeChangeInterval(), 5);

    EXPECT_EQ(settings.Skin().IncreaseProgressAmountWhenLevelClear(), 34);
    EXPECT_EQ(settings.Skin().GiftHandSkinPriority(), (std::vector<int>{1, 0}));
    ASSERT_EQ(settings.Skin().Skins().size(), 2u);
    EXPECT_EQ(settings.Skin().Skins()[1].SquareImage(), "Skins/Hand1.png");
    ASSERT_EQ(settings.Rank().RankTable().size(), 2u);
    EXPECT_EQ(settings.Rank().RankTable()[1].RequiredXP(), 5000);
    EXPECT_EQ(log.ErrorCount(), 0);

    // A copy in a reloaded main scene loads too, then goes with its object.
    GameSetting& copy = Create("GameSetting (copy)");
    EXPECT_TRUE(copy.IsComplete());
    engine.Step();
    EXPECT_EQ(GameSetting::Instance(), &settings);
}

TEST_F(SettingsTest, AMissingAssetStopsTheStartWithItsNameInsteadOfFailingAtItsFirstReader) {
    fs::remove(_dir / "resources" / "SkinSetting.json");
    Write("RankSetting.json", R"({"type": "PlayerSetting"})");  // there, but of another type
    testsupport::LogCapture log;
    GameSetting& settings = Create();
    // Both faults are collected in one go, the removed file and the one whose type does not match,
    // instead of stopping at the first.
    EXPECT_EQ(settings.MissingAssets(), (std::vector<std::string>{"SkinSetting", "RankSetting"}));
    EXPECT_TRUE(log.Contains("\"SkinSetting\" is missing"));
    EXPECT_TRUE(log.Contains("\"RankSetting\""));
    EXPECT_TRUE(engine.QuitRequested());

    EXPECT_NO_THROW(settings.Player());
    // A try block is used instead of EXPECT_THROW so that the message can be searched for the
    // asset's name.
    try {
        settings.Skin();
        FAIL() << "an absent asset must not read as an object";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("SkinSetting"), std::string::npos);
    }
}

TEST_F(SettingsTest, ANumberTooLargeToReadIsAFaultOfItsFileAndStopsTheStartLikeAMissingAsset) {
    // 1e400 is well-formed JSON but beyond the range of a double, which ends near 1.8e308.
    Write("PlayerSetting.json", R"({"type": "PlayerSetting", "_throwPower": 1e400})");
    testsupport::LogCapture log;
    GameSetting& settings = Create();
    EXPECT_EQ(settings.MissingAssets(), std::vector<std::string>{"PlayerSetting"});
    EXPECT_TRUE(log.Contains(_dir.string() +
                             "/resources/PlayerSetting.json: /_throwPower: number overflow parsing '1e400'"));
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_NO_THROW(settings.Rank()) << "the assets after it are loaded all the same";
}

// A catalogue as the registry's field setters fill it (values the data files cannot spell).
game::BiomeSetting Catalogue(std::vector<engine::Value> biomes) {
    game::BiomeSetting setting;
    // The lookup relies on the type being registered, which SetUp does, so this helper is only for
    // tests that use the fixture.
    const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(typeid(game::BiomeSetting));
    for (const engine::FieldInfo& f : info->fields)
        if (f.name == "_biomes")
            f.set(static_cast<engine::Resource*>(&setting), engine::Value::FromList(std::move(biomes)));
    return setting;
}

engine::Value BiomeEntry(int biome, float fogRed) {
    // Record values go in field order: _biome, four ground materials, water, shallow water, fog.
    std::vector<engine::Value> fields(9);
    fields[0] = engine::Value::FromInt(biome);
    // Counting in that order, 0 is the biome, 1 to 4 are the ground materials, 5 and 6 the two
    // waters and 7 the fog. The red part marks the entry, so a test can tell which one a lookup
    // returned.
    fields[7] = engine::Value::FromRgba({fogRed, 0, 0, 1});
    return engine::Value::FromRecord(std::move(fields));
}

TEST_F(SettingsTest, BiomeLookupFallsBackToTheFirstEntryAndFailsOnAnEmptyCatalogue) {
    game::BiomeSetting other = Catalogue({BiomeEntry(7, 0.25f), BiomeEntry(8, 0.5f)});
    ASSERT_EQ(other.Biomes().size(), 2u);
    // Neither 7 nor 8 is WhiteStripe, so the lookup returns the first entry, marked 0.25.
    EXPECT_FLOAT_EQ(other.GetInfo(game::Biome::WhiteStripe).FogColor().r, 0.25f);

    game::BiomeSetting matching =
        Catalogue({BiomeEntry(7, 0.25f), BiomeEntry(0, 0.5f), BiomeEntry(0, 0.75f)});
    // WhiteStripe has the value 0, so two entries match. The earlier match wins with 0.5, not the
    // first entry of the list and not the later match.
    EXPECT_FLOAT_EQ(matching.GetInfo(game::Biome::WhiteStripe).FogColor().r, 0.5f);

    EXPECT_THROW(Catalogue({}).GetInfo(game::Biome::WhiteStripe), std::out_of_range);
}

TEST_F(SettingsTest, ALevelListMustWrapPastItsFirstTwentyEntriesAndNameLevelScenes) {
    struct Case {
        std::string list;
        std::size_t faults;
        const char* needle;
    };
    // Lists of 21 and 20 entries lie on the two sides of the limit. The last row has three entries
    // but four faults, so the check must go on after its first finding.
    const Case cases[] = {
        {LevelList(21), 0, ""},
        {LevelList(20), 1, "more than 20"},
        {LevelList(0), 1, "more than 20"},
        {R"({"type": "LevelDatabase", "_levelSettings": [{"Name": "Main"}, {"Name": "../Stage-1"}, {"Name": "Stage-88"}]})",
         4, "'Main' is not a level scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.substr(0, 120));
        // A new engine per row leaves no earlier GameSetting that would turn this row's holder
        // into a discarded copy.
        engine::Engine fresh;
        fresh.GetSystem<engine::AssetDatabase>().SetRoot(_dir.string());
        Write("LevelDatabase.json", c.list);
        GameSetting& settings = engine::SceneObject::Create("GameSetting").AddComponent<GameSetting>();
        std::vector<std::string> faults = settings.Level().Faults();
        EXPECT_EQ(faults.size(), c.faults);
        if (*c.needle) {
            bool found = false;
            for (auto& f : faults)
                found = found || f.find(c.needle) != std::string::npos;
            EXPECT_TRUE(found);
        }
    }
}

}  // namespace
