/*
 * Runs the save owner against a preference store and checks what it reads, writes, refuses to
 * overwrite and reports. Creating a SaveManager loads the record at once, so each test fills the
 * store first and creates the owner afterwards. The first half uses the engine's headless store
 * and covers the text format, the ball ownership bits, tolerant reading and damaged text. The
 * second half puts a file store in a temporary folder and makes chosen file operations fail, to
 * show that neither the record on disk nor the one in memory is lost.
 */
#include "game/persistence/SaveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/persistence/Helper.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace game {
namespace {

// Written out in full and not produced by the serializer, so any change in element order,
// indentation or line breaks shows up. The text ends right after the closing tag, without a line
// break.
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
    // The elements go in as they are, so each line must bring its own two spaces and its own line
    // break to match the stored layout.
    return "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
           "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n" +
           elements + "</SaveState>";
}

/// A headless engine whose store may be filled before the save owner is created.
class SaveManagerTest : public ::testing::Test {
protected:
    // The component registers itself and loads while it is being added, so `state` can be read as
    // soon as this returns, without an engine step. Text put into the store later is seen only by
    // an explicit Load.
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
    // The store was empty, so this text was written by creating the owner. No Save was called.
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

    // The fields were set in a different order above. The text follows the serializer's fixed
    // order and lists fields that still have their default value too.
    EXPECT_EQ(Helper::Serialize(record), StoredWith("  <classicHighScore>1250</classicHighScore>\n"
                                                    "  <endlessHighScore>-42</endlessHighScore>\n"
                                                    "  <cuboids>37</cuboids>\n"
                                                    "  <ballsOwnedOne>9</ballsOwnedOne>\n"
                                                    "  <ballsOwnedTwo>0</ballsOwnedTwo>\n"
                                                    "  <currentBallIndex>3</currentBallIndex>\n"
                                                    "  <sfxMuted>false</sfxMuted>\n"
                                                    "  <musicMuted>true</musicMuted>\n"));
}

// The balls to unlock and the two words that must result. Balls 0 to 31 are bits of the first word
// and 32 to 63 bits of the second. Both words are signed, so the top bit of either makes it
// negative.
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
    // Wipes the record in memory, so the values checked below can only have come back from the
    // store.
    owner.state = SaveState{};
    owner.Load("save");

    EXPECT_EQ(owner.state.ballsOwnedOne, c.expectedOne);
    EXPECT_EQ(owner.state.ballsOwnedTwo, c.expectedTwo);
    // Asks for all 64 balls and not just the unlocked ones, so a bit that lands in the wrong place
    // or word is noticed as well.
    for (int ball = 0; ball < 64; ++ball) {
        const bool expected = std::find(c.unlocked.begin(), c.unlocked.end(), ball) != c.unlocked.end();
        EXPECT_EQ(owner.IsBallOwned(ball), expected) << "ball " << ball;
    }
}

// Ball 31 alone sets the sign bit, which is INT32_MIN, and all 32 bits together read as -1. For
// balls 0, 3 and 3 the word is 1 + 8 = 9: unlocking a ball again sets the same bit, where adding
// would give 17.
INSTANTIATE_TEST_SUITE_P(Balls, SaveBallOwnershipTest,
                         ::testing::Values(OwnershipCase{"ball31_is_the_sign_bit", {31}, INT32_MIN, 0},
                                           OwnershipCase{"ball32_is_bit0_of_the_second_word", {32}, 0, 1},
                                           OwnershipCase{"ball63_is_the_second_sign_bit", {63}, 0, INT32_MIN},
                                           OwnershipCase{"every_ball",
                                                         [] {
                                                             // Built by a lambda that is called on the spot,
                                                             // since the case needs the whole list 0 to 63 as a
                                                             // value.
                                                             std::vector<int> all;
                                                             for (int i = 0; i < 64; ++i) all.push_back(i);
                                                             return all;
                                                         }(),
                                                         -1, -1},
                                           OwnershipCase{"zero_and_three_twice", {0, 3, 3}, 9, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTest, AMissingElementKeepsItsNewRecordValue) {
    // Two elements only. The others must keep the values of a new record, and their absence must
    // not make the text count as damaged.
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

    // Save writes the record from memory, which has no place for the unknown element, so the
    // element is lost here and not at loading.
    owner.Save("save");

    EXPECT_EQ(Stored().find("favouriteColour"), std::string::npos);
    EXPECT_NE(Stored().find("<cuboids>12</cuboids>"), std::string::npos);
}

// A stored text under a test name. One suite uses it for forms that must be readable, the other
// for texts that must not be.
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
    // No copy under this key means that the text was accepted as a record. The values alone would
    // not show whether a complaint came with them.
    EXPECT_FALSE(engine.prefs().HasKey("save.unreadable"));
}

// Every form carries the same three values, 1250, 37 and true, so one test body serves them all.
// The last form has no declaration and no namespaces either, besides its changed order.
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
    // Takes the first name for copies, so the damaged text has to go to the next free one,
    // "save.unreadable.2".
    engine.prefs().SetString("save.unreadable", "an older damaged record");
    std::vector<std::string> lines;
    // Set before the owner is created, because the first load, and with it the report, happens
    // during creation.
    engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });

    SaveManager& owner = CreateOwner();
    owner.Load("save");  // the controller's second load must not report it again
    engine::Log::SetSink({});

    EXPECT_EQ(owner.state, SaveState{});
    EXPECT_EQ(Stored("save.unreadable"), "an older damaged record") << "an earlier copy is never replaced";
    EXPECT_EQ(Stored("save.unreadable.2"), text);
    // Once the copy is stored, the damaged text itself is replaced by a new record. That is also
    // why the second load finds nothing left to report.
    EXPECT_EQ(Stored(), kNewRecordText);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("save.unreadable.2"), std::string::npos) << lines[0];
    // Some of the texts contain line breaks, and none of those may reach the log and split the
    // message.
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
}

// 2147483648 is one more than a signed 32-bit value can hold, so it must be refused and not
// wrapped to a negative number. An empty text counts as damaged, unlike a missing key, which is an
// ordinary first run. One bad value makes the whole record unreadable.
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
    // Puts the 5 into the store, where the second owner will find it. The two owners share no
    // memory.
    first.Save("save");

    SaveManager& second = CreateOwner();
    // Fetched while the second owner still exists. After the next step neither the component nor
    // its object may be touched.
    GameObject& secondObject = second.gameObject();
    EXPECT_EQ(SaveManager::Instance, &first);
    EXPECT_EQ(second.state.cuboids, 5);  // it loaded all the same
    // Only marked at this point. The object leaves the scene with the engine step below, so both
    // owners exist until then.
    EXPECT_TRUE(secondObject.isBeingDestroyed());

    engine.Step();
    EXPECT_EQ(SaveManager::Instance, &first);
    // Both objects are called "Save", so finding the first one by that name after the step fits
    // with the second being gone.
    EXPECT_EQ(engine.scene().Find("Save"), &first.gameObject());
}

TEST_F(SaveManagerTest, ResetSaveLeavesANewRecordInMemoryAndInTheStore) {
    SaveManager& owner = CreateOwner();
    owner.state.classicHighScore = 900;
    owner.state.cuboids = 40;
    // Changes an ownership word as well as the counters, so a reset that forgot the balls would
    // fail the comparison.
    owner.UnlockBall(7);
    owner.Save("save");

    owner.ResetSave("save");

    EXPECT_EQ(owner.state, SaveState{});
    EXPECT_EQ(Stored(), kNewRecordText);
}

TEST_F(SaveManagerTest, TheCommandLineSeesTheStoredTextExactlyAndCanResetIt) {
    // A store of its own, with no owner created. The two functions tested here are static and work
    // on whatever store they are given.
    engine::MemoryPreferenceStore store;
    EXPECT_EQ(SaveManager::StoredText(store, "save").kind, engine::PreferenceRead::Kind::Missing);

    // Contains an element that the record doesn't know. Text that had been parsed and written
    // again would lose it, so an exact match proves that it is passed on as stored.
    const std::string odd = StoredWith("  <cuboids>3</cuboids>\n  <extra>kept as stored</extra>\n");
    store.SetString("save", odd);
    EXPECT_EQ(SaveManager::StoredText(store, "save").text, odd);

    EXPECT_EQ(SaveManager::ResetStore(store, "save"), SaveState{});
    EXPECT_EQ(SaveManager::StoredText(store, "save").text, kNewRecordText);
}

// ---- on a real file store, with the disk misbehaving on cue ----

using storage_test::FaultyOps;
using Writes = engine::FilePreferenceStore::Writes;

// Names only three elements, while the serializer writes all eight. Even a store of the very same
// values would therefore change the file, and an exact comparison shows whether anything was
// written.
const std::string kProgressText = StoredWith(
    "  <classicHighScore>1250</classicHighScore>\n  <cuboids>37</cuboids>\n  <ballsOwnedOne>9</ballsOwnedOne>\n");

/// The save owner over a file store in a fresh folder; the folder is filled before the owner
/// is created, as a previous run would have left it.
class SaveManagerOnDiskTest : public SaveManagerTest {
protected:
    // The file store goes before the folder and the file calls it uses.
    void TearDown() override { engine.SetPrefs(std::make_unique<engine::MemoryPreferenceStore>()); }

    // Opens a file store on the test's folder and hands it to the engine. Calling it again gives a
    // store that knows only what is on disk, which is how the tests stand in for a new run.
    void UseStore(Writes writes) {
        engine::FilePreferenceStore::Settings settings;
        settings.writes = writes;
        auto store = std::make_unique<engine::FilePreferenceStore>(dir.path(), ops, settings);
        // Taken before the move, which empties the unique_ptr. The engine owns the store, so this
        // pointer is good only until the store is changed again.
        fileStore = store.get();
        engine.SetPrefs(std::move(store));
    }
    std::string OnDisk(const std::string& key = "save") { return storage_test::ReadFile(dir.path() / (key + ".pref")); }
    // Writes the file directly, past the store. The tests call it before UseStore, so the new
    // store opens on a folder that already holds the file.
    void Put(const std::string& key, const std::string& text) {
        storage_test::WriteFile(dir.path() / (key + ".pref"), text);
    }
    /// The owner's first load and the controller's second, as at start-up.
    SaveManager& StartUp() {
        SaveManager& owner = CreateOwner();
        owner.Load("save");
        return owner;
    }

    // Members of this class are destroyed before the engine in the base class. Without the change
    // of store in TearDown, the engine would still own a file store whose folder and file calls
    // are gone.
    storage_test::TempDir dir;
    FaultyOps ops;
    engine::FilePreferenceStore* fileStore = nullptr;
    storage_test::LogCapture log;
};

TEST_F(SaveManagerOnDiskTest, ARecordThatCannotBeReadIsNeverStoredOverAndSaidOnce) {
    const struct {
        const char* name;
        FaultyOps::Step step;
        const char* reason;
    } cases[] = {{"permission denied", FaultyOps::Step::OpenForReading, "Permission denied"},
                 {"i/o error", FaultyOps::Step::Read, "Input/output error"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With an earlier owner still registered, the new one would take itself for a second owner
        // and remove itself.
        SaveManager::Instance = nullptr;
        log.lines.clear();
        Put("save", kProgressText);
        // Set before the store is opened, so the owner's very first read is the one that fails.
        ops.failAt = c.step;
        UseStore(Writes::OnWriterThread);

        SaveManager& owner = StartUp();
        EXPECT_EQ(owner.state, SaveState{});

        // A second of menu, a shop purchase, a game's end: each stores and loads.
        owner.state.cuboids = 2;
        owner.Save("save");
        owner.Load("save");
        owner.Save("save");
        // Waits for the writer thread. Without this, the file could look untouched merely because
        // a write was still on its way.
        ASSERT_TRUE(engine.prefs().Flush());

        // The record was there but couldn't be read, so all the saves above must have left the
        // file alone. Overwriting it would lose progress that may be readable on the next run.
        EXPECT_EQ(OnDisk(), kProgressText);
        EXPECT_EQ(owner.state.cuboids, 2) << "the run plays on with its own record in memory";
        // Three loads and two saves have run by now, and still just one line has been logged.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("could not be read"), std::string::npos) << log.lines[0];
        engine.scene().Destroy(owner.gameObject());
        engine.Step();
    }
}

TEST_F(SaveManagerOnDiskTest, AnUnreadableRecordIsReplacedOnlyOnceItsCopyIsStored) {
    Put("save", "<SaveState><cuboids>lots</cuboids></SaveState>");
    ops.failAt = FaultyOps::Step::WriteHalfway;  // a nearly full disk: the copy can't be made
    UseStore(Writes::OnWriterThread);

    SaveManager& owner = StartUp();
    owner.state.cuboids = 4;
    owner.Save("save");
    engine.prefs().Flush();

    // The copy comes first and the replacement second. As the copy failed, the damaged text on
    // disk is the only one left and has to stay, even after a later Save.
    EXPECT_EQ(OnDisk(), "<SaveState><cuboids>lots</cuboids></SaveState>");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save.unreadable.pref"));
    EXPECT_EQ(owner.state.cuboids, 4);
    // The failing store may log lines of its own, so the owner's line is looked up by its "save: "
    // prefix and not by position.
    const auto said = std::find_if(log.lines.begin(), log.lines.end(),
                                   [](const std::string& line) { return line.find("save: ") != std::string::npos; });
    ASSERT_NE(said, log.lines.end());
    EXPECT_NE(said->find("could not be kept aside"), std::string::npos) << *said;
    // The message must not claim a copy that was never made.
    EXPECT_EQ(said->find("kept it under"), std::string::npos) << *said;
}

TEST_F(SaveManagerOnDiskTest, EachDamagedRecordGetsItsOwnCopyAndNoneIsReplaced) {
    UseStore(Writes::OnWriterThread);
    const std::vector<std::string> damaged = {"first damage", "second damage", "third damage"};
    // Each pass is one run that finds new damage. The copies must end up under three names in the
    // order they were made, with none replacing another.
    for (size_t run = 0; run < damaged.size(); ++run) {
        SCOPED_TRACE(damaged[run]);
        Put("save", damaged[run]);
        UseStore(Writes::OnWriterThread);  // a new run
        SaveManager::Instance = nullptr;
        SaveManager& owner = StartUp();
        EXPECT_EQ(owner.state, SaveState{});
        // Under the writer thread the copy and the new record reach the disk later, so the files
        // are read only after a flush.
        ASSERT_TRUE(engine.prefs().Flush());
        EXPECT_EQ(OnDisk(), kNewRecordText);
        engine.scene().Destroy(owner.gameObject());
        engine.Step();
    }
    EXPECT_EQ(OnDisk("save.unreadable"), "first damage") << "the first name stays the first copy";
    EXPECT_EQ(OnDisk("save.unreadable.2"), "second damage");
    EXPECT_EQ(OnDisk("save.unreadable.3"), "third damage");
    // Readable and writable by the owner alone, since a copy holds the same content as the record.
    EXPECT_EQ(storage_test::Mode(dir.path() / "save.unreadable.pref"), 0600u);

    // The same damage found again (its repair failed last time) is not copied twice.
    Put("save", "second damage");
    UseStore(Writes::OnWriterThread);
    SaveManager::Instance = nullptr;
    StartUp();
    ASSERT_TRUE(engine.prefs().Flush());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save.unreadable.4.pref"));
    // The report names the copy that already exists, so the player is still pointed to the right
    // file.
    EXPECT_EQ(log.lines.back().find("save.unreadable.2") != std::string::npos, true) << log.lines.back();
}

TEST_F(SaveManagerOnDiskTest, ALinkedRecordIsNotCopiedIntoAFileOthersCanRead) {
    const std::filesystem::path target = dir.path() / "elsewhere";
    storage_test::WriteFile(target, "not a record, and private");
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The record's name now leads to a private file elsewhere. Loading follows the link and finds
    // text that is no record, which sets off the copy and the replacement.
    std::filesystem::create_symlink(target, dir.path() / "save.pref");
    // Each write is finished when the call returns, so the files can be checked without a flush.
    UseStore(Writes::Synchronous);

    StartUp();

    EXPECT_EQ(OnDisk("save.unreadable"), "not a record, and private");
    EXPECT_EQ(storage_test::Mode(dir.path() / "save.unreadable.pref"), 0600u);
    EXPECT_EQ(storage_test::ReadFile(target), "not a record, and private") << "the link's target is left alone";
    // The new record took the place of the link itself. Writing through the link would have
    // overwritten the target instead.
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "save.pref"));
    EXPECT_EQ(storage_test::Mode(dir.path() / "save.pref"), 0600u);
}

// Runs the same story with both ways of writing. A failed store may show at once or only at the
// flush, and the live record must survive either way.
class SaveAfterAFailedStoreTest : public SaveManagerOnDiskTest, public ::testing::WithParamInterface<Writes> {};

TEST_P(SaveAfterAFailedStoreTest, LoadKeepsTheLiveRecordWhenItsStoreFailedOrIsStillPending) {
    Put("save", kProgressText);
    UseStore(GetParam());
    SaveManager& owner = StartUp();
    ASSERT_EQ(owner.state.classicHighScore, 1250);

    // A new best on a full disk: stored, then read back at once, as a game's end does.
    ops.failAt = FaultyOps::Step::WriteHalfway;
    owner.state.classicHighScore = 1900;
    owner.state.cuboids = 40;
    owner.Save("save");
    owner.Load("save");
    // The disk still holds 1250 and 37. A Load that simply read the file would undo the new best a
    // moment after it was reached.
    EXPECT_EQ(owner.state.classicHighScore, 1900);
    EXPECT_EQ(owner.state.cuboids, 40);
    // A false result reports that the record didn't reach the disk. The load after it shows that a
    // known failure doesn't bring back the old record either.
    EXPECT_FALSE(engine.prefs().Flush());
    owner.Load("save");
    EXPECT_EQ(owner.state.cuboids, 40);
    // The write broke off halfway, yet the previous record is whole, so a failed store must not
    // damage the file it was meant to replace.
    EXPECT_EQ(OnDisk(), kProgressText);

    // Room again: the next store gets it there.
    ops.failAt = FaultyOps::Step::None;
    // Save is called again without changing the record, so the 1900 found on disk comes from the
    // copy kept in memory through the failure.
    owner.Save("save");
    EXPECT_TRUE(engine.prefs().Flush());
    EXPECT_NE(OnDisk().find("<classicHighScore>1900<"), std::string::npos) << OnDisk();

    // A store still on its way reads back as the record it carries.
    if (GetParam() == Writes::Synchronous) return;  // none waits there
    // Keeps the write from finishing, so the following Load runs while the file is still behind
    // and has to answer with the record that is on its way.
    ops.Hold();
    owner.state.cuboids = 41;
    owner.Save("save");
    owner.Load("save");
    EXPECT_EQ(owner.state.cuboids, 41);
    // Must come before the flush, which waits for that very write.
    ops.Release();
    EXPECT_TRUE(engine.prefs().Flush());
    EXPECT_NE(OnDisk().find("<cuboids>41<"), std::string::npos) << OnDisk();
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveAfterAFailedStoreTest,
                         ::testing::Values(Writes::Synchronous, Writes::OnWriterThread), [](const auto& info) {
                             return std::string(info.param == Writes::Synchronous ? "synchronous" : "writer_thread");
                         });

}  // namespace
}  // namespace game
