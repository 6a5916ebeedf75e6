// Everything the game reads (scenes, templates, settings, sounds, images) comes from the one asset
// folder the program was given, and one rule decides which names from data may become files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/audio/SoundEffects.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/runtime/AssetRoot.h"
#include "engine/runtime/Engine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

namespace fs = std::filesystem;
using engine::Resources;
using engine::SoundEffects;

namespace {

const std::string SHIPPED = std::string(CATCHBACK_SOURCE_DIR) + "/assets";

// A folder elsewhere holding a sound and an image the source tree does not have.
class AssetFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(_files.Path() / "resources/SE");
        fs::copy_file(SHIPPED + "/resources/SE/Special Hit 1_3.wav",
                      _files.Path() / "resources/SE/Only Here.wav");
        // A 1x1 red picture in the binary PPM form stb_image reads.
        _files.Write("resources/Images/Red.ppm", std::string("P6 1 1 255\n\xff\x00\x00", 14));
        _files.Write("resources/Materials/Red.json", R"({"type": "Material", "_texture": "Images/Red.ppm"})");
        engine.GetSystem<engine::AssetDatabase>().SetRoot(_files.Dir());
    }
    // The errors of showing a material whose image is named `image`.
    void ShowImage(const std::string& image) {
        std::string quoted;
        for (char c : image)
            quoted += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
        _files.Write("resources/Materials/Probe.json",
                     R"({"type": "Material", "_texture": ")" + quoted + "\"}");
        engine::Engine fresh;
        fresh.GetSystem<engine::AssetDatabase>().SetRoot(_files.Dir());
        if (auto material = Resources::Load<engine::MaterialAsset>("Materials/Probe")) material->Get();
    }

    testsupport::TempAssets _files;
    engine::Engine engine;
};

TEST_F(AssetFolderTest, SoundsAndImagesComeFromTheAssetFolderInUse) {
    testsupport::LogCapture log;
    SoundEffects::Play("SE/Only Here");
    EXPECT_EQ(SoundEffects::PathFor("SE/Only Here"), _files.Dir() + "/resources/SE/Only Here.wav");
    auto material = Resources::Load<engine::MaterialAsset>("Materials/Red");
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material->Get()->MainTexture(), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0) << (log.lines.empty() ? "" : log.lines[0].text);

    // A sound the source tree ships but this folder lacks is missing here.
    SoundEffects::Play("SE/Special Hit 1_3");
    EXPECT_TRUE(log.Contains("no sound resource 'SE/Special Hit 1_3'"));

    // Moving the folder, by whatever module, leaves nothing read from the old one in use.
    engine.GetSystem<engine::AssetRoot>().SetFolder(SHIPPED);
    EXPECT_EQ(Resources::Load<engine::MaterialAsset>("Materials/Red"), nullptr);
    EXPECT_NE(Resources::Load<engine::MaterialAsset>("Materials/Sky"), nullptr);
}

TEST_F(AssetFolderTest, SoundsImagesAndResourcesRefuseTheSameNames) {
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"SE/Special Hit 4_2", true}, {"Images/Red.ppm", true}, {"Skins/Hand (1)", true},
        {"SE/.hidden", false},        {"SE/a*b", false},        {"SE/caf\xc3\xa9", false},
        {"../SE/Hit", false},         {"SE//Hit", false},       {"/etc/passwd", false},
        {"SE\\Hit", false},           {"SE/Hit/", false},       {"C:SE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::AssetRoot::IsSafeName(c.name), c.safe);
        testsupport::LogCapture sound;
        SoundEffects::Play(c.name);
        EXPECT_EQ(sound.Contains("refused resource name"), !c.safe);

        testsupport::LogCapture resource;
        Resources::LoadAny(c.name);
        EXPECT_EQ(resource.Contains("is not a valid resource name"), !c.safe);

        testsupport::LogCapture image;
        ShowImage(c.name);
        EXPECT_EQ(image.Contains("which is not a path inside"), !c.safe);
    }
}

}  // namespace
