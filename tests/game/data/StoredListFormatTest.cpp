/*
 * Checks the stored form of an integer list: the .NET binary records written by NrbfIntList, then
 * Base64 text, then the value under a PlayerPrefs key. Some tests compare written bytes and sizes;
 * others damage a good stream, at known offsets or at random places, and read it back. Planned
 * damage has to end in no value plus an error text or, through Data, in the default list plus one
 * log entry. Damaged bytes are read from buffers of exactly their size, so a memory checker can
 * notice a read past the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/Base64.h"
#include "game/data/Data.h"
#include "game/data/NrbfIntList.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

using game::Base64;
using game::Data;
using game::NrbfIntList;
using Bytes = std::vector<std::uint8_t>;

namespace {

// What the .NET serializer stores for a List<int> holding [0, 4] (capacity 4, two additions):
// the records, then zero fill to 256 bytes, in Base64.
constexpr std::string_view DOTNET_LIST_0_4 =
    "AAEAAAD/////"
    "AQAAAAAAAAAEAQAAAH5TeXN0ZW0uQ29sbGVjdGlvbnMuR2VuZXJpYy5MaXN0YDFbW1N5c3RlbS5JbnQzMiwgbXNjb3JsaWIsIFZlcn"
    "Npb249NC4wLjAuMCwgQ3VsdHVyZT1uZXV0cmFsLCBQdWJsaWNLZXlUb2tlbj1iNzdhNWM1NjE5MzRlMDg5XV0DAAAABl9pdGVtcwVfc2"
    "l6ZQhfdmVy"
    "c2lvbgcAAAgICAkCAAAAAgAAAAIAAAAPAgAAAAQAAAAIAAAAAAQAAAAAAAAAAAAAAAsAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAA"
    "==";

// Byte offsets in a written list (the class name is 126 characters).
constexpr std::size_t MAJOR_VERSION = 9, CLASS_RECORD = 17, NAME_LENGTH = 22, MEMBER_COUNT = 149,
                      FIRST_MEMBER_NAME = 154, ITEMS_REF = 182, SIZE = 186, ARRAY_LENGTH = 199,
                      ARRAY_TYPE = 203;

// Writes a number at a byte offset, lowest byte first: 5 becomes 05 00 00 00 and -1 becomes four
// ff bytes. The cast to unsigned makes the shift bring in zeros for negative numbers too. All four
// bytes must lie inside the buffer.
void PutInt(Bytes& b, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// Exactly sized copies, so that the sanitizer build sees any read past the end.
Bytes Prefix(const Bytes& b, std::size_t n) {
    return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
}

using StoredListTest = testsupport::TempDataFolder;

TEST_F(StoredListTest, AFreshAddStoresWhatTheDotNetSerializerWrites) {
    Data::AddUnlockedHandSkin(4);
    std::string text = engine::PlayerPrefs::GetString(Data::UnlockedHandSkinKey);
    // 256 bytes make 86 groups of three, the last one padded, and 86 * 4 = 344 characters.
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(text, DOTNET_LIST_0_4);
    EXPECT_EQ(Data::Deserialize(text), (std::vector<int>{0, 4}));
}

TEST_F(StoredListTest, TheBufferStartsAt256BytesAndDoubles) {
    // The records take 205 bytes, which is 204 up to and including the array's type byte and one
    // for the message end, plus 4 per element of capacity. Capacity 8 needs 237 bytes and fits
    // 256, 16 needs 269 and moves to 512, 64 needs 461 and stays there, and 128 needs 717 and
    // moves to 1024.
    struct Case {
        int count;
        std::size_t bytes;
    };
    // Capacity 8 still fits 256 bytes; the ninth element makes it 16 and the buffer 512.
    const Case cases[] = {{0, 256},  {1, 256},  {4, 256},  {5, 256},  {8, 256},  {9, 512},
                          {16, 512}, {17, 512}, {32, 512}, {33, 512}, {64, 512}, {65, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<int> list;
        for (int i = 0; i < c.count; ++i)
            list.push_back(i * 7 - 3);
        Bytes bytes = NrbfIntList::Write(list);
        EXPECT_EQ(bytes.size(), c.bytes);
        std::string text = Data::Serialize(list);
        EXPECT_EQ(text.size(), (c.bytes + 2) / 3 * 4);
        EXPECT_EQ(Data::Deserialize(text), list);
    }
}

TEST_F(StoredListTest, ZeroFillAndWhateverFollowsTheMessageEndAreIgnored) {
    Bytes full = NrbfIntList::Write(std::vector<int>{0, 4});
    const std::size_t records = NrbfIntList::RecordBytes(NrbfIntList::Capacity(2));
    ASSERT_EQ(full[records - 1], 11) << "the message end closes the records";

    Bytes bare = Prefix(full, records);
    Bytes longFill = bare;
    longFill.resize(1024, 0);
    Bytes junk = full;
    for (std::size_t i = records; i < junk.size(); ++i)
        junk[i] = static_cast<std::uint8_t>(i * 31);
    for (const Bytes& b : {bare, longFill, junk}) {
        EXPECT_EQ(Data::Deserialize(Base64::Encode(b)), (std::vector<int>{0, 4}));
    }

    // The class name text is not checked: another runtime's longer name (a two-byte length) reads.
    std::string otherName =
        "System.Collections.Generic.List`1[[System.Int32, System.Private.CoreLib, Version=8.0.0.0, "
        "Culture=neutral, PublicKeyToken=7cec85d7bea7798e]]";
    ASSERT_GT(otherName.size(), 127u);
    Bytes renamed = Prefix(full, NAME_LENGTH);
    // The length is written seven bits at a time, lowest first, with the top bit saying that more
    // follows. This name has 140 characters, so the two bytes are 8c and 01.
    renamed.push_back(static_cast<std::uint8_t>((otherName.size() & 0x7f) | 0x80));
    renamed.push_back(static_cast<std::uint8_t>(otherName.size() >> 7));
    renamed.insert(renamed.end(), otherName.begin(), otherName.end());
    // Copying resumes at the member count, just past the old name, so everything behind it moves
    // 15 bytes further and the reader cannot rely on fixed offsets.
    renamed.insert(renamed.end(), full.begin() + MEMBER_COUNT, full.end());
    EXPECT_EQ(NrbfIntList::Read(renamed), (std::vector<int>{0, 4}));
}

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string, std::string> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"},
                                                           {std::string("\xff\xfe\x00", 3), "//4A"}};
    for (const auto& [plain, text] : vectors) {
        Bytes bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes) << text;
    }
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy "), Bytes({'f', 'o', 'o', 'b', 'a', 'r'}));
    // These break the grouping, the padding or the alphabet: an incomplete last group, padding
    // that is surplus or not at the end, and characters outside the standard set.
    for (const char* bad :
         {"Zg=", "Z", "Z===", "====", "Zm9v=", "Zm=v", "Zg==Zg==", "Zm9v!", "Zm9-", "Zm9v\x80YmFy"})
        EXPECT_EQ(Base64::Decode(bad), std::nullopt) << bad;
}

// Every damaged text reads as nothing, never outside its bytes, and the game plays on with [0].
TEST_F(StoredListTest, DamagedTextsAreRefusedWithoutReadingOutOfBounds) {
    const Bytes good = NrbfIntList::Write(std::vector<int>{0, 4});
    struct Case {
        const char* name;
        void (*damage)(Bytes&);
    };
    // Two rows depend on the exact layout. Elements start at offset 204, so an array length of 13
    // takes 52 bytes and ends right at 256, with no room for the message end; a length of 5 ends
    // at 224, where a zero of the fill stands in place of the message end.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"not a header", [](Bytes& b) { b[0] = 1; }},
        {"unknown version", [](Bytes& b) { PutInt(b, MAJOR_VERSION, 2); }},
        {"not a system class", [](Bytes& b) { b[CLASS_RECORD] = 5; }},
        {"name longer than the data",
         [](Bytes& b) {
             // Four ff bytes followed by 07 form a complete length of 2147483647, far more than
             // the bytes that are left.
             for (std::size_t i = NAME_LENGTH; i < NAME_LENGTH + 4; ++i)
                 b[i] = 0xff;
             b[NAME_LENGTH + 4] = 0x07;
         }},
        {"name length that never ends",
         [](Bytes& b) {
             // Each of these bytes has its top bit set, so the length is still unfinished after
             // eight of them; the reader must give up instead of shifting ever further.
             for (std::size_t i = NAME_LENGTH; i < NAME_LENGTH + 8; ++i)
                 b[i] = 0xff;
         }},
        {"member count", [](Bytes& b) { PutInt(b, MEMBER_COUNT, 1000000); }},
        {"member name", [](Bytes& b) { b[FIRST_MEMBER_NAME] = 'X'; }},
        {"items reference another object", [](Bytes& b) { PutInt(b, ITEMS_REF, 3); }},
        {"size above the array length", [](Bytes& b) { PutInt(b, SIZE, 5); }},
        {"negative size", [](Bytes& b) { PutInt(b, SIZE, -1); }},
        {"huge array length", [](Bytes& b) { PutInt(b, ARRAY_LENGTH, 0x7fffffff); }},
        {"array length past the data", [](Bytes& b) { PutInt(b, ARRAY_LENGTH, 13); }},
        {"negative array length", [](Bytes& b) { PutInt(b, ARRAY_LENGTH, -4); }},
        {"array of another type", [](Bytes& b) { b[ARRAY_TYPE] = 9; }},
        {"array running over the end", [](Bytes& b) { PutInt(b, ARRAY_LENGTH, 5); }},
        {"no message end", [](Bytes& b) { b[NrbfIntList::RecordBytes(4) - 1] = 12; }},
    };
    std::vector<std::pair<std::string, Bytes>> damaged;
    for (const Case& c : cases) {
        Bytes b = good;
        c.damage(b);
        // Going through Prefix drops spare capacity: after clear() the vector itself may still own
        // its old memory.
        damaged.emplace_back(c.name, Prefix(b, b.size()));
    }
    // Each length short of the full 221 bytes is tried, so the data can end inside any field.
    for (std::size_t n = 0; n < NrbfIntList::RecordBytes(4); ++n)
        damaged.emplace_back("cut at " + std::to_string(n), Prefix(good, n));

    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_EQ(NrbfIntList::Read(bytes, &error), std::nullopt);
        EXPECT_FALSE(error.empty());
    }

    // The same through the store, plus texts that are not Base64 at all.
    std::vector<std::string> texts = {"not base64 at all", std::string(DOTNET_LIST_0_4.substr(0, 343)),
                                      std::string(DOTNET_LIST_0_4.substr(0, 100))};
    // Of the texts above, 343 characters are no whole number of groups, while 100 characters
    // decode to 75 bytes and fail as a cut stream. Entries without bytes are skipped, as they
    // would encode to an empty text.
    for (const auto& d : damaged)
        if (!d.second.empty()) texts.push_back(Base64::Encode(d.second));
    for (const std::string& text : texts) {
        engine::PlayerPrefs::SetString(Data::UnlockedBallSkinKey, text);
        testsupport::LogCapture log;
        EXPECT_EQ(Data::GetUnlockedBallSkins(), std::vector<int>{0}) << text;
        EXPECT_EQ(log.ErrorCount(), 1);
    }
}

}  // namespace

// Random damage to real record streams, read from buffers of exactly their size: under the
// sanitizers any read past the end fails the run. A damaged stream may still read as some list,
// but never as more numbers than its bytes can hold.
TEST(StoredListFormat, RandomlyDamagedStreamsNeverReadOutOfBounds) {
    // The fixed start value gives the same sequence on every run, so a failing round can be
    // repeated.
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The shift drops the low bits, which repeat with short periods in this kind of generator,
        // and leaves values below 2 to the power of 24.
        return state >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<int> items(next() % 12);
        for (int& v : items)
            v = static_cast<int>(next());
        Bytes bytes = NrbfIntList::Write(items);
        const std::size_t records = NrbfIntList::RecordBytes(NrbfIntList::Capacity(items.size()));
        switch (next() % 3) {
            case 0:  // flip a few bytes of the records
                for (std::uint32_t k = 0, n = 1 + next() % 4; k < n; ++k)
                    bytes[next() % records] = static_cast<std::uint8_t>(next());
                break;
            case 1:  // cut the stream anywhere
                // The added one lets the cut keep all the records, so some rounds may leave a
                // stream that still reads.
                bytes.resize(next() % (records + 1));
                break;
            default:  // both
                // The byte is changed before the cut, since afterwards the index could lie past
                // the shortened end.
                bytes[next() % records] = static_cast<std::uint8_t>(next());
                bytes.resize(next() % (records + 1));
        }
        // Shrinking a vector keeps its memory, so this copy is what gives the buffer its exact
        // size.
        std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
        auto read = NrbfIntList::Read(std::span<const std::uint8_t>(exact.data(), exact.size()));
        if (read) {
            ASSERT_LE(read->size() * 4, exact.size()) << "round " << round;
        }
    }
}
