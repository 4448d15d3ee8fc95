// The menu keys in the main scene as the app builds it, pressed through the keyboard's events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "game/audio_fx/AdPlayer.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scene/MainScene.h"
#include "game/ui/BallSelectPanel.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/ads/LocalAdService.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UiElements.h"

namespace game::testing {
namespace {

using namespace engine;

// Holds the complete scene together with pointers to the components the tests watch. The
// constructor finishes the set-up, so each test starts on the open main menu with no game running.
class MenuKeysSceneTest : public ::testing::Test {
protected:
    MenuKeysSceneTest() {
        auto service = std::make_unique<LocalAdService>(engine);
        // The raw pointer is taken before the move, which leaves the local unique_ptr empty. The
        // engine owns the service from then on, and this pointer only observes it.
        ads = service.get();
        engine.SetAds(std::move(service));
        // A player who has played before, so the menu opens without the tutorial.
        SaveManager::SaveTo(engine.prefs(), "save", SaveState{});
        content = BuildMainScene(engine);
        engine.Step();
        hud = engine.scene().FindObjectOfType<GameplayHud>();
        menu = engine.scene().FindObjectOfType<MainMenu>();
        shop = engine.scene().FindObjectOfType<BallSelectPanel>();
    }
    // Runs the button's handler directly, without a pointer event or a hit test. The name must be
    // that of an object in the scene that carries a Button.
    void Press(const char* control) { engine.scene().Find(control)->GetComponent<Button>()->onClick(); }
    // An unset reference counts as not shown, and so does a panel that is partly transparent or
    // doesn't take input.
    static bool Shown(const Ref<PanelGroup>& panel) { return panel && panel->alpha == 1.0f && panel->interactable; }
    void Key(SDL_Keycode sym) {
        // Zeroing the whole event leaves the modifiers and the repeat count at 0, so it reads as a
        // plain first press. No key-up follows, so the tests rely on the press alone.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        engine.input().HandleEvent(e);
        engine.Step();
        engine.Step();
    }

    // The content outlives the engine, as in the app.
    std::unique_ptr<SceneContent> content;
    // Members are destroyed in reverse order of declaration, so the engine goes before the content
    // only because it is declared after it. Swapping the two would destroy the content while the
    // engine still exists.
    engine::Engine engine;
    LocalAdService* ads = nullptr;
    GameplayHud* hud = nullptr;
    MainMenu* menu = nullptr;
    BallSelectPanel* shop = nullptr;
};

TEST_F(MenuKeysSceneTest, EnterPlaysEscapePausesAndResumesAndAFocusLossPauses) {
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(GameManager::Instance->gameEnded);
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(hud->paused) << "nothing to pause on the menu";

    Key(SDLK_RETURN);
    ASSERT_FALSE(GameManager::Instance->gameEnded);
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(hud->paused);
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    // The system back key takes the same path as Escape, and here it resumes the game that Escape
    // paused.
    Key(SDLK_AC_BACK);
    EXPECT_FALSE(hud->paused);

    engine.input().LoseFocus();
    engine.Step();
    EXPECT_TRUE(hud->paused);
    engine.input().LoseFocus();
    engine.Step();
    EXPECT_TRUE(hud->paused) << "a focus loss never resumes";
    Key(SDLK_SPACE);
    EXPECT_TRUE(hud->paused) << "Space presses Play only on the menu";
}

// Declared ahead because the two types need each other: BackCase holds functions that take an
// EscapeTest, while EscapeTest has BackCase as its parameter type.
class EscapeTest;

/// What lies on top when Escape is pressed, and what must follow.
struct BackCase {
    std::string name;
    std::function<void(EscapeTest&)> setUp;
    std::function<void(EscapeTest&)> check;
};
// GoogleTest finds this overload by the argument's type and uses it to print the parameter.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const BackCase& back, std::ostream* os) { *os << back.name; }

// The using-declarations make protected fixture members public, because the cases' lambdas are not
// members and could not reach them otherwise. Key is not among them, so the test body alone
// presses keys.
class EscapeTest : public MenuKeysSceneTest, public ::testing::WithParamInterface<BackCase> {
public:
    using MenuKeysSceneTest::ads;
    using MenuKeysSceneTest::engine;
    using MenuKeysSceneTest::menu;
    using MenuKeysSceneTest::Press;
    using MenuKeysSceneTest::shop;
    using MenuKeysSceneTest::Shown;
};

TEST_P(EscapeTest, ClosesWhatLiesOnTop) {
    GetParam().setUp(*this);
    Key(SDLK_ESCAPE);
    GetParam().check(*this);
    EXPECT_TRUE(GameManager::Instance->gameEnded) << "no key press here starts a game";
}

// Shared by the cases that must end on the bare main menu, with neither the tutorial nor the shop
// over it.
const auto kOnTheMenu = [](EscapeTest& s) {
    EXPECT_TRUE(s.Shown(s.menu->mainMenuPanel));
    EXPECT_FALSE(s.Shown(s.menu->tutorialPanel));
    EXPECT_FALSE(s.Shown(s.menu->ballSelectPanel));
};

INSTANTIATE_TEST_SUITE_P(
    Screens, EscapeTest,
    ::testing::Values(BackCase{"TheMainMenuStaysAsItIs", [](EscapeTest&) {}, kOnTheMenu},
                      BackCase{"TheTutorialCloses", [](EscapeTest& s) { s.Press("Tutorial Button"); }, kOnTheMenu},
                      BackCase{"TheShopGoesBackToTheMenu", [](EscapeTest& s) { s.Press("Shop Button"); }, kOnTheMenu},
                      BackCase{"ThePurchaseRevealIsCollected",
                               [](EscapeTest& s) {
                                   // Exactly the price of one ball, so the purchase goes through
                                   // with nothing to spare.
                                   SaveManager::Instance->state.cuboids = s.shop->ballCost;
                                   s.Press("Shop Button");
                                   s.shop->PurchaseBall();
                                   // ASSERT returns from the enclosing function, which is this
                                   // lambda. On a failure the test body still presses Escape and
                                   // runs the check.
                                   ASSERT_TRUE(s.Shown(s.shop->purchaseBallPanel));
                               },
                               [](EscapeTest& s) {
                                   EXPECT_FALSE(s.Shown(s.shop->purchaseBallPanel));
                                   EXPECT_TRUE(s.Shown(s.shop->ballSelectPanel))
                                       << "back on the selection, still in the shop";
                                   // Two panels are involved: the shop's own selection view,
                                   // checked above, and the menu's panel that holds the shop.
                                   // Escape must close just the reveal and leave both of these
                                   // shown.
                                   EXPECT_TRUE(s.Shown(s.menu->ballSelectPanel));
                                   for (const Ref<TrailRenderer>& trail : s.shop->ballCapsuleTrails)
                                       EXPECT_FALSE(trail->gameObject().activeSelf())
                                           << "the reveal's trails go with it";
                               }},
                      BackCase{"AnAdvertIsSkippedOnceSkippingIsOffered",
                               [](EscapeTest& s) {
                                   s.engine.scene().FindObjectOfType<AdPlayer>()->PlayRewardedAd();
                                   // The extra 0.1 s moves just past the moment when skipping is
                                   // offered. The assertion then makes sure the advert hasn't
                                   // ended by itself, which would leave nothing to skip.
                                   s.engine.RunFor(s.ads->settings().skipAfter + 0.1f);
                                   ASSERT_TRUE(s.ads->isShowing());
                               },
                               [](EscapeTest& s) {
                                   EXPECT_FALSE(s.ads->isShowing());
                                   // The fixture saved a fresh state with no cuboids, so any
                                   // reward would show up here.
                                   EXPECT_EQ(SaveManager::Instance->state.cuboids, 0)
                                       << "a skipped advert grants nothing";
                               }},
                      BackCase{"AnAdvertStaysUntilSkippingIsOffered",
                               [](EscapeTest& s) {
                                   s.engine.scene().FindObjectOfType<AdPlayer>()->PlayRewardedAd();
                                   // This case relies on skipAfter being longer than one second.
                                   // With a shorter setting Escape would be allowed to skip the
                                   // advert.
                                   s.engine.RunFor(1.0f);
                               },
                               [](EscapeTest& s) {
                                   EXPECT_TRUE(s.ads->isShowing());
                                   EXPECT_TRUE(s.Shown(s.menu->mainMenuPanel)) << "and the menu under it is left alone";
                               }}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game::testing
