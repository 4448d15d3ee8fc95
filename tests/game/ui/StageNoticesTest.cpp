// What tells the player where a game stands, in the main scene: the level in the HUD, the hint
// under a weak barrier, the banner of a cleared stage, and a HUD that leaves the blocks in view.
#include "game/ui/StageNotices.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "game/blocks/Barrier.h"
#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/scene/BlockContent.h"
#include "game/scene/MainScene.h"
#include "game/scene/StageContent.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"

namespace game::testing {
namespace {

using namespace engine;

// Builds the whole main scene in a live engine and plays it from outside: the tests start a mode
// through the menu, destroy the blocks and break the barrier. Frames are then stepped so that the
// notices can react before their texts and alphas are read. The parameterized fixture at the end
// builds on this one and compares HUD rectangles with projected blocks instead. The clock text
// needs no scene and is checked without the fixture.
class StageNoticesTest : public ::testing::Test {
protected:
    StageNoticesTest() : content(BuildMainScene(engine)) {
        engine.Step();
        notices = engine.scene().FindObjectOfType<StageNotices>();
    }

    GameManager& Controller() { return *GameManager::Instance; }
    void Play(bool classic) {
        // ToggleGamemode flips the mode, so it is called just when the current one differs, and
        // before the menu starts the game.
        if (Controller().classicMode != classic) Controller().ToggleGamemode();
        engine.scene().FindObjectOfType<MainMenu>()->Play();
        engine.Step();
    }
    /// Every block of the stage gives way; the barrier turns weak within half a second.
    void ClearStage() {
        for (Block* block : engine.scene().FindObjectsOfType<Block>()) block->TakeDamage(100000);
        engine.RunFor(0.6f);
        ASSERT_TRUE(Controller().barrier->weak());
    }
    // With no text wired the answer is a marker that matches no level, so the check fails with a
    // readable message.
    std::string LevelShown() const { return notices->levelText ? notices->levelText->text : "<none>"; }

    // Declaration order matters: BuildMainScene takes engine in the initializer list, and content
    // goes away first, while engine still exists.
    Engine engine;
    std::unique_ptr<SceneContent> content;
    StageNotices* notices = nullptr;
};

TEST_F(StageNoticesTest, AClearedStageShowsTheHintThenTheBannerWithTheNextLevel) {
    ASSERT_NE(notices, nullptr);
    Play(true);
    EXPECT_EQ(LevelShown(), "1");
    EXPECT_FALSE(notices->hintUp());

    ClearStage();
    EXPECT_TRUE(notices->hintUp()) << "the weak barrier is pointed out";
    EXPECT_EQ(notices->barrierHint->alpha, 1.0f);

    Controller().barrier->Break();
    engine.Step();
    EXPECT_FALSE(notices->hintUp()) << "the hint goes with the weakness";
    EXPECT_TRUE(notices->bannerUp());
    EXPECT_EQ(notices->stageClearLevelText->text, "Level 2");
    EXPECT_EQ(LevelShown(), "2");

    engine.RunFor(notices->bannerLength + 0.1f);
    EXPECT_FALSE(notices->bannerUp()) << "the banner is brief";
    EXPECT_EQ(notices->stageClearBanner->alpha, 0.0f);
}

TEST_F(StageNoticesTest, TheHintComesOnlyTheFirstTimes) {
    Play(true);
    // One stage more than the hint allows: with hintTimes at 3, stages 1 to 3 must show it and
    // stage 4 must not, leaving hintsShown at 3.
    for (int stage = 1; stage <= notices->hintTimes + 1; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        ClearStage();
        EXPECT_EQ(notices->hintUp(), stage <= notices->hintTimes);
        Controller().barrier->Break();
        engine.Step();
    }
    EXPECT_EQ(notices->hintsShown(), notices->hintTimes);
}

TEST_F(StageNoticesTest, AWeakBarrierLeftWaitingBringsTheFlickHintUntilItBreaks) {
    // ClearStage uses 0.6 s of these two seconds. After one more second the barrier has been weak
    // for at most 1.6 s, and after another for at least 2.1 s, since it turned weak within 0.5 s.
    notices->flickHintDelay = 2.0f;
    Play(true);
    ClearStage();
    EXPECT_FALSE(notices->flickHintUp());
    engine.RunFor(1.0f);
    ASSERT_TRUE(Controller().barrier->weak()) << "no ball has reached it yet";
    EXPECT_FALSE(notices->flickHintUp()) << "not before the delay";
    engine.RunFor(1.0f);
    ASSERT_TRUE(Controller().barrier->weak());
    EXPECT_TRUE(notices->flickHintUp());
    EXPECT_EQ(notices->flickHint->alpha, 1.0f);

    Controller().barrier->Break();
    engine.Step();
    EXPECT_FALSE(notices->flickHintUp()) << "a broken barrier needs no hint";
    EXPECT_EQ(notices->flickHint->alpha, 0.0f);
    ClearStage();
    EXPECT_FALSE(notices->flickHintUp()) << "the next weak barrier waits the whole delay again";
}

TEST_F(StageNoticesTest, SurvivalShowsItsRisingLevelWithoutBanners) {
    Play(false);
    // Two and a half stages end in the middle of the third level, away from a change. The expected
    // 0:02 also needs them to last at least two and under three seconds, so it depends on
    // endlessTimePerStage.
    engine.RunFor(Controller().endlessTimePerStage * 2.5f);
    EXPECT_GE(Controller().currentLevel, 3);
    // Its level is the clock: the HUD shows the time survived, and says so.
    EXPECT_EQ(LevelShown(), "0:02");
    EXPECT_EQ(notices->levelCaptionText->text, notices->timeCaption);
    EXPECT_FALSE(notices->bannerUp());
}

// Seconds are cut, not rounded (9.99 gives 0:09), negative time reads as zero, and only the
// seconds are padded, so 65 gives 1:05 and 600 gives 10:00.
TEST(StageNoticesClockTest, ShowsMinutesAndTwoDigitSeconds) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {{0.0f, "0:00"}, {-1.0f, "0:00"}, {9.99f, "0:09"}, {65.0f, "1:05"}, {600.0f, "10:00"}};
    for (const auto& c : cases) EXPECT_EQ(StageNotices::ClockText(c.seconds), c.shown) << c.seconds;
}

/// A row of blocks at its highest, and the mode that puts one there.
struct TopRow {
    std::string name;
    bool classic;
    float y;  // centre of the row's blocks
};
void PrintTo(const TopRow& row, std::ostream* os) { *os << row.name; }

class HudOverBlocksTest : public StageNoticesTest, public ::testing::WithParamInterface<TopRow> {};

TEST_P(HudOverBlocksTest, NothingOfTheHudCoversTheTopRow) {
    Play(GetParam().classic);
    const Camera& camera = *engine.render().mainCamera();
    const UiSystem& ui = engine.ui();
    // The widest row there is: eight blocks across, as both modes lay them out.
    for (float x : SurvivalColumns()) {
        // Carries a point of the block, given from its centre, from world to screen to canvas
        // units, the ones the HUD rectangles are compared in.
        const auto corner = [&](float dx, float dy) {
            const Vector3 s = camera.WorldToScreenPoint(Vector3(x + dx, GetParam().y + dy, 0.0f));
            return ui.ScreenToCanvas(Vector2(s.x, s.y));
        };
        const float half = BlockKindsDef{}.side * 0.5f;
        const Vector2 low = corner(-half, -half);
        const Vector2 high = corner(half, half);
        const GameObject* hud = engine.scene().Find("Player HUD");
        ASSERT_NE(hud, nullptr);
        const auto check = [&](const GameObject& element) {
            if (ui.AlphaOf(element) <= 0.0f) return;
            const CanvasRect r = ui.RectOf(element);
            // One side clear is enough, and touching edges count as apart. For a block from 100 to
            // 140 in x, a label from 80 to 100 passes, while one from 80 to 110 must clear the
            // block in y.
            const bool apart = r.x + r.width <= low.x || r.x >= high.x || r.y + r.height <= low.y || r.y >= high.y;
            EXPECT_TRUE(apart) << element.name << " covers the block at x " << x;
        };
        for (const Text* text : hud->GetComponentsInChildren<Text>()) check(text->gameObject());
        // An unseen touch area hides nothing.
        for (const Image* image : hud->GetComponentsInChildren<Image>())
            if (image->sprite || image->color.a > 0.0f) check(image->gameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HudOverBlocksTest,
                         ::testing::Values(TopRow{"SurvivalRowAsItArrives", false, StageDef{}.survivalRowY()},
                                           TopRow{"ClassicTopRow", true, StageDef{}.topRowY}),
                         [](const ::testing::TestParamInfo<TopRow>& info) { return info.param.name; });

}  // namespace
}  // namespace game::testing
