/*
 * Tests sound playback by name on a silent device, where the list of played names stands in for
 * hearing anything. Play is called through static functions that act on the current engine, so
 * each test builds an engine first. Captured log errors separate names that are refused, names
 * without a file and names that resolve. The last test also opens the game's own sound files and
 * checks their WAV headers and samples.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/SoundEffects.h"
#include "engine/runtime/AssetRoot.h"
#include "engine/runtime/Engine.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {
const char* const GAME_SOUNDS[] = {"SE/Soccer Ball Catch 09", "SE/Special Hit 1_3", "SE/Special Hit 3_4",
                                   "SE/Special Hit 4_2"};
}

TEST(SoundEffectsTest, TheSilentDeviceRecordsEachPlayOfTheCurrentEngine) {
    ASSERT_TRUE(SoundEffects::IsSilent());
    // Lives outside the inner block so that it covers both engines, including the end of the
    // first.
    testsupport::LogCapture log;
    {
        Engine engine;
        SoundEffects::Play("SE/Special Hit 1_3");
        SoundEffects::Play("SE/Soccer Ball Catch 09");
        SoundEffects::Play("SE/Special Hit 1_3");
        // Order and repeats are kept: the sound played twice is listed twice.
        EXPECT_EQ(SoundEffects::PlayedNames(),
                  (std::vector<std::string>{"SE/Special Hit 1_3", "SE/Soccer Ball Catch 09",
                                            "SE/Special Hit 1_3"}));
        SoundEffects::ClearPlayedNames();
        EXPECT_TRUE(SoundEffects::PlayedNames().empty());
    }
    Engine fresh;
    EXPECT_TRUE(SoundEffects::PlayedNames().empty()) << "a new engine starts with no calls";
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(SoundEffectsTest, NamesThatCouldLeaveTheSoundFolderAreRefused) {
    Engine engine;
    testsupport::LogCapture log;
    const char* bad[] = {"",        "/etc/passwd", "SE/../../secret", "..",   "SE/./x",
                         "SE\\Hit", "SE//Hit",     "SE/Hit/",         "C:SE", "SE/Hit\n"};
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(AssetRoot::IsSafeName(name));
        SoundEffects::Play(name);
    }
    EXPECT_TRUE(SoundEffects::PlayedNames().empty());
    // Exactly one error per refused name, so the 10 names above must give 10.
    EXPECT_EQ(log.ErrorCount(), static_cast<int>(std::size(bad)));
    EXPECT_TRUE(AssetRoot::IsSafeName("SE/Special Hit 4_2"));
}

// Unlike a refused name, a safe name without a file is still listed: the list shows what was asked
// for, not what could be heard.
TEST(SoundEffectsTest, AMissingResourceIsReportedButStillRecorded) {
    Engine engine;
    testsupport::LogCapture log;
    SoundEffects::Play("SE/No Such Sound");
    EXPECT_TRUE(log.Contains("no sound resource 'SE/No Such Sound'"));
    EXPECT_EQ(SoundEffects::PlayedNames().size(), 1u);
}

TEST(SoundEffectsTest, TheGameSoundsExistAsSmallMono22kHzWavFiles) {
    Engine engine;
    testsupport::LogCapture log;
    for (const char* name : GAME_SOUNDS) {
        SCOPED_TRACE(name);
        std::string path = SoundEffects::PathFor(name);
        std::ifstream f(path, std::ios::binary);
        ASSERT_TRUE(f) << path;
        // The extra parentheses around the first iterator are needed; without them this line would
        // declare a function.
        std::vector<char> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // A plain WAV header takes 44 bytes. Stopping here also keeps the fixed offsets below
        // inside the data.
        ASSERT_GT(data.size(), 44u);
        // At 22050 samples of 2 bytes a second, this limit allows about 2.3 seconds of sound.
        EXPECT_LT(data.size(), 100u * 1024u);
        EXPECT_EQ(std::memcmp(data.data(), "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(data.data() + 8, "WAVEfmt ", 8), 0);
        // Reads two bytes, low byte first. The unsigned casts stop a byte of 0x80 or more from
        // being sign-extended: 0x22 then 0x56 gives 0x5622, which is 22050.
        auto u16 = [&](std::size_t at) {
            return static_cast<unsigned>(static_cast<unsigned char>(data[at]) |
                                         (static_cast<unsigned char>(data[at + 1]) << 8));
        };
        EXPECT_EQ(u16(22), 1u) << "mono";
        // The sample rate is a 32-bit field, so it is put together from two 16-bit halves.
        EXPECT_EQ(u16(24) | (u16(26) << 16), 22050u);
        EXPECT_EQ(u16(34), 16u);
        // Not silence: the loudest sample is near full scale.
        int peak = 0;
        // Samples start after the header, 2 bytes each; the bound skips an odd last byte. The
        // 16-bit cast restores the sign, and widening to int before abs lets -32768 become 32768.
        for (std::size_t i = 44; i + 1 < data.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(u16(i)))));
        EXPECT_GT(peak, 20000);
        SoundEffects::Play(name);
    }
    EXPECT_EQ(log.ErrorCount(), 0) << "every game sound resolves to its file";
}
