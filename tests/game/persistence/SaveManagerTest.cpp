#include "game/persistence/SaveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "game/persistence/Helper.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace game {
namespace {

const char* const kNewRecordText =
    "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
    "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    "  <classicHighScore>0</classicHighScore>\n"
    "  <endlessHighScore>0</endlessHighScore>\n"
    "  <cuboids>0</cuboids>\n"
    "  <ballsOwnedOne>0</ballsOwnedOne>\n"
    "  <ballsOwnedTwo>0</ballsOwnedTwo>\n"
    "  <currentBallIndex>0</currentBallIndex>\n"
    "  <sfxMuted>false</sfxMuted>\n"
    "  <musicMuted>false</musicMuted>\n"
    "</SaveState>";

/// Stored text with the given inner element lines, laid out as the game stores it.
std::string StoredWith(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
           "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n" +
           elements + "</SaveState>";
}

/// A headless engine whose store may be filled before the save owner is created.
class SaveManagerTest : public ::testing::Test {
protected:
    SaveManager& CreateOwner() {
        GameObject& object = engine.scene().CreateObject("Save");
        return object.AddComponent<SaveManager>();
    }
    std::string Stored(const std::string& key = "save") { return engine.prefs().GetString(key).value_or("<none>"); }

    engine::Engine engine;
};

TEST_F(SaveManagerTest, FirstRunStoresANewRecordByteForByte) {
    SaveManager& owner = CreateOwner();

    EXPECT_EQ(SaveManager::Instance, &owner);
    EXPECT_EQ(owner.state, SaveState{});
    EXPECT_EQ(Stored(), kNewRecordText);
    EXPECT_EQ(Helper::Serialize(SaveState{}), kNewRecordText);
}

TEST_F(SaveManagerTest, TheStoredFormNamesEveryValueInDecimalAndWords) {
    SaveState record;
    record.classicHighScore = 1250;
    record.cuboids = 37;
    record.ballsOwnedOne = 9;
    record.currentBallIndex = 3;
    record.musicMuted = true;
    record.endlessHighScore = -42;  // never produced by play, but the sign must survive

    EXPECT_EQ(Helper::Serialize(record), StoredWith("  <classicHighScore>1250</classicHighScore>\n"
                                                    "  <endlessHighScore>-42</endlessHighScore>\n"
                                                    "  <cuboids>37</cuboids>\n"
                                                    "  <ballsOwnedOne>9</ballsOwnedOne>\n"
                                                    "  <ballsOwnedTwo>0</ballsOwnedTwo>\n"
                                                    "  <currentBallIndex>3</currentBallIndex>\n"
                                                    "  <sfxMuted>false</sfxMuted>\n"
                                                    "  <musicMuted>true</musicMuted>\n"));
}

struct OwnershipCase {
    const char* name;
    std::vector<int> unlocked;
    int32_t expectedOne;
    int32_t expectedTwo;
};

class SaveBallOwnershipTest : public SaveManagerTest, public ::testing::WithParamInterface<OwnershipCase> {};

TEST_P(SaveBallOwnershipTest, BitsSurviveAStoreAndALoad) {
    const OwnershipCase& c = GetParam();
    SaveManager& owner = CreateOwner();
    for (int ball : c.unlocked) owner.UnlockBall(ball);
    EXPECT_EQ(owner.state.ballsOwnedOne, c.expectedOne);
    EXPECT_EQ(owner.state.ballsOwnedTwo, c.expectedTwo);

    owner.Save("save");
    owner.state = SaveState{};
    owner.Load("save");

    EXPECT_EQ(owner.state.ballsOwnedOne, c.expectedOne);
    EXPECT_EQ(owner.state.ballsOwnedTwo, c.expectedTwo);
    for (int ball = 0; ball < 64; ++ball) {
        const bool expected = std::find(c.unlocked.begin(), c.unlocked.end(), ball) != c.unlocked.end();
        EXPECT_EQ(owner.IsBallOwned(ball), expected) << "ball " << ball;
    }
}

INSTANTIATE_TEST_SUITE_P(Balls, SaveBallOwnershipTest,
                         ::testing::Values(OwnershipCase{"ball31_is_the_sign_bit", {31}, INT32_MIN, 0},
                                           OwnershipCase{"ball32_is_bit0_of_the_second_word", {32}, 0, 1},
                                           OwnershipCase{"ball63_is_the_second_sign_bit", {63}, 0, INT32_MIN},
                                           OwnershipCase{"every_ball",
                                                         [] {
                                                             std::vector<int> all;
                                                             for (int i = 0; i < 64; ++i) all.push_back(i);
                                                             return all;
                                                         }(),
                                                         -1, -1},
                                           OwnershipCase{"zero_and_three_twice", {0, 3, 3}, 9, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTest, AMissingElementKeepsItsNewRecordValue) {
    engine.prefs().SetString("save", StoredWith("  <classicHighScore>77</classicHighScore>\n"
                                                "  <sfxMuted>true</sfxMuted>\n"));
    SaveManager& owner = CreateOwner();

    EXPECT_EQ(owner.state.classicHighScore, 77);
    EXPECT_TRUE(owner.state.sfxMuted);
    EXPECT_FALSE(owner.state.musicMuted);
    EXPECT_EQ(owner.state.cuboids, 0);
}

TEST_F(SaveManagerTest, AnUnknownElementIsSkippedAndGoneAfterTheNextStore) {
    engine.prefs().SetString("save", StoredWith("  <classicHighScore>5</classicHighScore>\n"
                                                "  <favouriteColour>teal</favouriteColour>\n"
                                                "  <cuboids>12</cuboids>\n"));
    SaveManager& owner = CreateOwner();
    EXPECT_EQ(owner.state.classicHighScore, 5);
    EXPECT_EQ(owner.state.cuboids, 12);

    owner.Save("save");

    EXPECT_EQ(Stored().find("favouriteColour"), std::string::npos);
    EXPECT_NE(Stored().find("<cuboids>12</cuboids>"), std::string::npos);
}

struct TolerantCase {
    const char* name;
    std::string text;
};

class SaveTolerantReadingTest : public SaveManagerTest, public ::testing::WithParamInterface<TolerantCase> {};

TEST_P(SaveTolerantReadingTest, ReadsTheRecordAsTheStandardSerializerWould) {
    engine.prefs().SetString("save", GetParam().text);
    SaveManager& owner = CreateOwner();

    EXPECT_EQ(owner.state.classicHighScore, 1250);
    EXPECT_EQ(owner.state.cuboids, 37);
    EXPECT_TRUE(owner.state.musicMuted);
    EXPECT_FALSE(engine.prefs().HasKey("save.unreadable"));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SaveTolerantReadingTest,
    ::testing::Values(TolerantCase{"crlf_line_breaks",
                                   "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<SaveState "
                                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n  "
                                   "<classicHighScore>1250</classicHighScore>\r\n  <cuboids>37</cuboids>\r\n  "
                                   "<musicMuted>true</musicMuted>\r\n</SaveState>"},
                      TolerantCase{"namespaces_swapped",
                                   "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<SaveState "
                                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n  "
                                   "<classicHighScore>1250</classicHighScore>\n  <cuboids>37</cuboids>\n  "
                                   "<musicMuted>true</musicMuted>\n</SaveState>"},
                      TolerantCase{"byte_order_mark",
                                   "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<SaveState>\n  "
                                   "<classicHighScore>1250</classicHighScore>\n  <cuboids>37</cuboids>\n  "
                                   "<musicMuted>true</musicMuted>\n</SaveState>"},
                      TolerantCase{"whitespace_around_values",
                                   "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<SaveState>\n  "
                                   "<classicHighScore>\n    1250 </classicHighScore>\n  <cuboids> 37</cuboids>\n  "
                                   "<musicMuted>true  </musicMuted>\n</SaveState>"},
                      TolerantCase{"elements_out_of_order",
                                   "<SaveState><musicMuted>true</musicMuted><cuboids>37</cuboids>"
                                   "<classicHighScore>1250</classicHighScore></SaveState>"}),
    [](const auto& info) { return std::string(info.param.name); });

class SaveUnreadableTextTest : public SaveManagerTest, public ::testing::WithParamInterface<TolerantCase> {};

TEST_P(SaveUnreadableTextTest, IsKeptAsideWithOneLineAndANewRecord) {
    const std::string& text = GetParam().text;
    engine.prefs().SetString("save", text);
    engine.prefs().SetString("save.unreadable", "an older damaged record");
    std::vector<std::string> lines;
    engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });

    SaveManager& owner = CreateOwner();
    owner.Load("save");  // the controller's second load must not report it again
    engine::Log::SetSink({});

    EXPECT_EQ(owner.state, SaveState{});
    EXPECT_EQ(Stored("save.unreadable"), text);
    EXPECT_EQ(Stored(), kNewRecordText);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("save.unreadable"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SaveUnreadableTextTest,
    ::testing::Values(TolerantCase{"not_xml", "classicHighScore=1250"}, TolerantCase{"empty", ""},
                      TolerantCase{"wrong_root", "<Settings><cuboids>3</cuboids></Settings>"},
                      TolerantCase{"not_a_number", StoredWith("  <cuboids>lots</cuboids>\n")},
                      TolerantCase{"too_big_for_32_bits", StoredWith("  <cuboids>2147483648</cuboids>\n")},
                      TolerantCase{"not_a_bool", StoredWith("  <sfxMuted>yes</sfxMuted>\n")},
                      TolerantCase{"cut_short", "<?xml version=\"1.0\"?>\n<SaveState>\n  <cuboids>3</cub"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTest, ASecondOwnerRemovesItselfAndTheFirstStaysRegistered) {
    SaveManager& first = CreateOwner();
    first.state.cuboids = 5;
    first.Save("save");

    SaveManager& second = CreateOwner();
    GameObject& secondObject = second.gameObject();
    EXPECT_EQ(SaveManager::Instance, &first);
    EXPECT_EQ(second.state.cuboids, 5);  // it loaded all the same
    EXPECT_TRUE(secondObject.isBeingDestroyed());

    engine.Step();
    EXPECT_EQ(SaveManager::Instance, &first);
    EXPECT_EQ(engine.scene().Find("Save"), &first.gameObject());
}

TEST_F(SaveManagerTest, ResetSaveLeavesANewRecordInMemoryAndInTheStore) {
    SaveManager& owner = CreateOwner();
    owner.state.classicHighScore = 900;
    owner.state.cuboids = 40;
    owner.UnlockBall(7);
    owner.Save("save");

    owner.ResetSave("save");

    EXPECT_EQ(owner.state, SaveState{});
    EXPECT_EQ(Stored(), kNewRecordText);
}

TEST_F(SaveManagerTest, TheCommandLineSeesTheStoredTextExactlyAndCanResetIt) {
    engine::MemoryPreferenceStore store;
    EXPECT_FALSE(SaveManager::StoredText(store, "save").has_value());

    const std::string odd = StoredWith("  <cuboids>3</cuboids>\n  <extra>kept as stored</extra>\n");
    store.SetString("save", odd);
    EXPECT_EQ(SaveManager::StoredText(store, "save"), odd);

    EXPECT_EQ(SaveManager::ResetStore(store, "save"), SaveState{});
    EXPECT_EQ(SaveManager::StoredText(store, "save"), kNewRecordText);
}

}  // namespace
}  // namespace game
