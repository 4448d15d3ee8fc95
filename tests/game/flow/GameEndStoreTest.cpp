// A game's end on a disk that can't take the record: the result stays in play.
#include <gtest/gtest.h>

#include <memory>

#include "game/persistence/Helper.h"
#include "platform/storage/FilePreferenceStore.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace game::testing {
namespace {

using storage_test::FaultyOps;
using Writes = engine::FilePreferenceStore::Writes;

class GameEndStoreTest : public FlowTest, public ::testing::WithParamInterface<Writes> {
protected:
    // The file store goes before the folder and the file calls it uses.
    void TearDown() override { engine.SetPrefs(std::make_unique<engine::MemoryPreferenceStore>()); }

    storage_test::TempDir dir;
    FaultyOps ops;
};

TEST_P(GameEndStoreTest, ABestAndCuboidsThatCouldNotBeStoredStayInTheLiveRecord) {
    SaveState before;
    before.classicHighScore = 300;
    before.cuboids = 10;
    storage_test::WriteFile(dir.path() / "save.pref", Helper::Serialize(before));
    engine::FilePreferenceStore::Settings settings;
    settings.writes = GetParam();
    engine.SetPrefs(std::make_unique<engine::FilePreferenceStore>(dir.path(), ops, settings));
    Build();
    storage_test::LogCapture log;

    controller->StartGame();
    ops.failAt = FaultyOps::Step::WriteHalfway;  // the disk fills up during the game
    SaveManager::Instance->state.cuboids += 3;   // cuboids caught
    controller->score = 500;
    controller->EndGame();
    engine.RunFor(3.0f);  // the menu's autosaves try again, and fail again

    const SaveState& live = SaveManager::Instance->state;
    EXPECT_EQ(live.classicHighScore, 500);
    EXPECT_EQ(live.cuboids, 13);
    EXPECT_FALSE(engine.prefs().Flush());
    EXPECT_EQ(storage_test::ReadFile(dir.path() / "save.pref"), Helper::Serialize(before));
    EXPECT_EQ(log.lines.size(), 1u) << "a full disk is said once";

    ops.failAt = FaultyOps::Step::None;  // room again: the next autosave gets the record there
    engine.RunFor(1.1f);
    ASSERT_TRUE(engine.prefs().Flush());
    EXPECT_EQ(Helper::Deserialize<SaveState>(storage_test::ReadFile(dir.path() / "save.pref")), live);
}

INSTANTIATE_TEST_SUITE_P(Modes, GameEndStoreTest, ::testing::Values(Writes::Synchronous, Writes::OnWriterThread),
                         [](const auto& info) {
                             return std::string(info.param == Writes::Synchronous ? "synchronous" : "writer_thread");
                         });

}  // namespace
}  // namespace game::testing
