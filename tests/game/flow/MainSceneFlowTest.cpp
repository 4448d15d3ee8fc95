/*
 * Builds the real main scene on an engine and plays through it by way of the controller. The
 * fixture sets up the scene and runs one frame, and the tests then start games, move blocks or
 * call powerups and step frames until the scene has reacted. Startup, the menu links and the first
 * Classic stage are checked as they stand, while the Survival tests force a loss, replay after it
 * and flood the field with balls. The mode has to be chosen before StartGame, so those tests
 * toggle it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "game/balls/Ball.h"
#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scene/BallContent.h"
#include "game/scene/MainScene.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/ads/LocalAdService.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/PreferenceStore.h"

namespace game {
namespace {

using namespace engine;

class MainSceneFlowTest : public ::testing::Test {
protected:
    // The first step runs before the controller is looked up, so the tests see a scene that has
    // already started. A failed assertion here keeps the test body from running, which is why the
    // tests use the controller without a null check.
    void SetUp() override {
        content = BuildMainScene(engine);
        engine.Step();
        controller = GameManager::Instance;
        ASSERT_NE(controller, nullptr);
    }

    engine::Engine engine;
    // Members are destroyed in reverse order, so the content goes before the engine it was built
    // on. The controller is only borrowed from the scene.
    std::unique_ptr<SceneContent> content;
    GameManager* controller = nullptr;
};

TEST_F(MainSceneFlowTest, StartsUpWithTheSaveOwnerTheControllerAndAFittedCamera) {
    ASSERT_NE(SaveManager::Instance, nullptr);
    EXPECT_TRUE(engine.prefs().HasKey("save")) << "the first run stores its new record";
    EXPECT_TRUE(controller->gameEnded);
    // Layouts and schemes have a lower limit, so more can be added without touching this test. The
    // three ball tables must match in length exactly.
    EXPECT_GE(controller->nodeGroups.size(), 8u);
    EXPECT_GE(controller->colorSchemes.size(), 6u);
    EXPECT_EQ(controller->ballSprites.size(), 64u);
    EXPECT_EQ(controller->ballTrailWidths.size(), 64u);
    EXPECT_EQ(controller->ballTrailMaterials.size(), 64u);

    const Camera* camera = engine.render().mainCamera();
    ASSERT_NE(camera, nullptr);
    // The orthographic size is half the view's height, so size * 2 * aspect is its width. The fit
    // holds that at 7 units whatever the window's shape: at an aspect of 0.5 the size must be 7,
    // as 7 * 2 * 0.5 = 7.
    EXPECT_NEAR(camera->orthographicSize * 2.0f * camera->aspect(), 7.0f, 1e-3f);
}

TEST_F(MainSceneFlowTest, TheControllerHoldsEveryLinkToTheMenus) {
    // A link left unset fails quietly: the controller skips what it cannot reach.
    const MenuLinks& links = *controller;
    // An empty list has to fail by its own check, because all_of is true for an empty range.
    const auto all = [](const auto& list) {
        return !list.empty() && std::all_of(list.begin(), list.end(), [](const auto& ref) { return bool(ref); });
    };
    const std::pair<const char*, bool> held[] = {
        {"mainMenu", bool(links.mainMenu)},
        {"gameplayHud", bool(links.gameplayHud)},
        {"audioManager", bool(links.audioManager)},
        {"timeManager", bool(links.timeManager)},
        {"adPlayer", bool(links.adPlayer)},
        {"scoreText", bool(links.scoreText)},
        {"cuboidCounts", all(links.cuboidCounts)},
        {"highscore", bool(links.highscore)},
        {"devButtonText", bool(links.devButtonText)},
        {"gamemodeButtonText", bool(links.gamemodeButtonText)},
        {"muteSFXImages", all(links.muteSFXImages)},
        {"muteMusicImages", all(links.muteMusicImages)},
        {"mutedSFXSprite", bool(links.mutedSFXSprite)},
        {"unmutedSFXSprite", bool(links.unmutedSFXSprite)},
        {"mutedMusicSprite", bool(links.mutedMusicSprite)},
        {"unmutedMusicSprite", bool(links.unmutedMusicSprite)},
        {"buttonClickSound", bool(links.buttonClickSound)},
        {"gameOverSounds", all(links.gameOverSounds)},
    };
    // EXPECT rather than ASSERT, so one run names every link that is unset.
    for (const auto& [name, set] : held) EXPECT_TRUE(set) << name;
}

TEST_F(MainSceneFlowTest, AClassicGameBuildsItsFirstStageFromTheDesignedLayouts) {
    controller->StartGame();
    engine.Step();

    const std::vector<Block*> blocks = engine.scene().FindObjectsOfType<Block>();
    EXPECT_FALSE(blocks.empty());
    // The controller's own list must agree with the scene: a block spawned but not recorded, or
    // recorded but gone, makes the two counts differ.
    EXPECT_EQ(controller->placedBlocks().size(), blocks.size());
    for (Block* block : blocks) {
        const Vector3 at = block->transform().position();
        // The view is 7 units wide, 3.5 to either side, so this limit keeps block centres at least
        // 0.2 inside its edges.
        EXPECT_LT(std::abs(at.x), 3.3f);
        EXPECT_GT(at.y, 0.5f);
        EXPECT_LT(at.y, 5.8f);
    }
}

TEST_F(MainSceneFlowTest, ASurvivalBlockOnTheEndLineEndsTheGameThatFrame) {
    // ToggleGamemode flips whatever is selected, so it is called only when Classic is on.
    if (controller->classicMode) controller->ToggleGamemode();
    controller->StartGame();
    engine.RunFor(0.5f);
    // gameEnded is also true before any game has started. Without this check the expectation at
    // the end could pass on a game that never ran.
    ASSERT_FALSE(controller->gameEnded) << "nothing of the field lies on the end line";

    std::vector<Block*> row = engine.scene().FindObjectsOfType<Block>();
    ASSERT_FALSE(row.empty());
    row.front()->transform().SetPosition(Vector2{0.0f, -1.5f});
    engine.Step();
    engine.Step();

    EXPECT_TRUE(controller->gameEnded);
    // The flag alone doesn't tell one end from another; the cause shows that the line ended this
    // game.
    EXPECT_EQ(controller->endCause, "line");
}

TEST_F(MainSceneFlowTest, PlayAgainRightAfterAnEndPlaysAWholeNewGame) {
    auto service = std::make_unique<LocalAdService>(engine);
    // The engine takes ownership of the service, so a plain pointer is kept to ask it later
    // whether an ad is showing.
    LocalAdService* ads = service.get();
    engine.SetAds(std::move(service));
    ads->Initialize(AdsConfig{});  // the scene's ads manager set up the service it found
    if (controller->classicMode) controller->ToggleGamemode();
    controller->StartGame();
    engine.RunFor(1.5f);  // a ball in play, its launcher's watch running
    std::vector<Block*> row = engine.scene().FindObjectsOfType<Block>();
    ASSERT_FALSE(row.empty());
    row.front()->transform().SetPosition(Vector2{0.0f, -1.5f});
    engine.Step();
    engine.Step();
    ASSERT_TRUE(controller->gameEnded);

    engine.RunFor(0.5f);
    ASSERT_NE(controller->mainMenu.get(), nullptr);
    controller->mainMenu->Play();
    // Anything still pending from the first game, such as its ball watch, could end the new game
    // or bring up an ad partway through. Checking after each step catches that even if the state
    // looks right again by the last frame.
    for (int frame = 0; frame < 180; ++frame) {
        engine.Step();
        ASSERT_FALSE(controller->gameEnded) << "frame " << frame << " of the new game";
        ASSERT_FALSE(ads->isShowing()) << "frame " << frame << " of the new game";
    }
    // A ball left over from the first game would make this two.
    EXPECT_EQ(engine.scene().FindObjectsOfType<Ball>().size(), 1u) << "the new game's own first ball";
}

TEST_F(MainSceneFlowTest, SplitPickupsCaughtInARowStopAtTheScenesBoundOnBallsInPlay) {
    // The storm the real field can make: the real ball, three children a split, hundreds in
    // play and a pickup after another, several in one frame.
    const int bound = BallDef{}.maxBallsInPlay;
    ASSERT_EQ(controller->maxBallsInPlay, bound);
    if (controller->classicMode) controller->ToggleGamemode();
    controller->StartGame();
    engine.Step();
    const Template* ball = content->FindTemplate("Ball");
    ASSERT_NE(ball, nullptr);
    // Enough seeds that their children can't all fit. Were the bound 300, there would be 107 seeds
    // and 321 children at three a split, so the first split has to stop partway.
    const int seeds = bound / 3 + 7;
    for (int i = 0; i < seeds; ++i)
        engine.scene().Spawn(*ball, Vector2(-2.4f + 4.8f * static_cast<float>(i) / static_cast<float>(seeds), -1.0f));
    engine.Step();
    // Split parents are still found until the frame's end: only the balls that stay count.
    const auto inPlay = [this] {
        const std::vector<Ball*> balls = engine.scene().FindObjectsOfType<Ball>();
        return static_cast<int>(std::count_if(balls.begin(), balls.end(),
                                              [](const Ball* b) { return !b->gameObject().isBeingDestroyed(); }));
    };
    ASSERT_GE(inPlay(), seeds - 1) << "the seeds are in play";

    controller->Powerup(1);
    // A ball whose children don't all fit stays whole, so the count may stop a little short of the
    // bound. The lower limit rules out a split that gives up altogether once the whole field
    // doesn't fit.
    EXPECT_GT(inPlay(), bound * 9 / 10) << "the balls that fit split";
    EXPECT_LE(inPlay(), bound);
    // Objects are counted instead of balls, because inPlay passes over those being destroyed and
    // would miss children made and then discarded.
    const size_t objects = engine.scene().objectCount();
    controller->Powerup(1);
    EXPECT_EQ(engine.scene().objectCount(), objects) << "a split at the bound makes nothing";
    // Balls lost during a step make room for new splits, so the bound is tested again after each
    // pair of calls and not just once when full.
    for (int frame = 0; frame < 5; ++frame) {
        engine.Step();
        controller->Powerup(1);
        controller->Powerup(1);
        EXPECT_LE(inPlay(), bound) << "frame " << frame;
    }
}

}  // namespace
}  // namespace game
