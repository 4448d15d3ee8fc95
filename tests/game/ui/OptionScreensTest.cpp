// The statistics and settings screens in the main scene, pressed where their controls are
// drawn, and what each setting does to the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/Names.h"
#include "game/audio_fx/PlayerCamera.h"
#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/flow/StatsKeeper.h"
#include "game/persistence/PlayerSettings.h"
#include "game/persistence/PlayerStats.h"
#include "game/persistence/SaveManager.h"
#include "game/scene/MainScene.h"
#include "game/scene/StageContent.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuKeys.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/StatsMenu.h"
#include "platform/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"

namespace game {
namespace {

using namespace engine;

/// The main scene over a store that may hold settings and totals already, as a returning
/// player's does.
class OptionScreens {
public:
    // The store is filled before BuildMainScene so that the scene starts from it as it would after
    // an earlier run. A default save record is written each time, which makes this a returning
    // player: without one the tutorial would open over the menu. Empty text leaves its key absent
    // instead of storing an empty string, which the check that defaults are not written relies on.
    explicit OptionScreens(const std::string& settingsText = "", const std::string& statsText = "") {
        SaveManager::SaveTo(engine.prefs(), kSaveKey, SaveState{});
        if (!settingsText.empty()) engine.prefs().SetString(kSettingsKey, settingsText);
        if (!statsText.empty()) engine.prefs().SetString(kStatsKey, statsText);
        content = BuildMainScene(engine);
        // One frame is run before the components are looked up, so the tests meet a scene that has
        // started.
        engine.Step();
        menu = engine.scene().FindObjectOfType<MainMenu>();
        settings = engine.scene().FindObjectOfType<SettingsMenu>();
        stats = engine.scene().FindObjectOfType<StatsMenu>();
        controller = GameManager::Instance;
    }

    // Presses the middle of the control where the layout draws it, converted from canvas to screen
    // units. The touch lasts one frame and its release takes another, so each tap moves the game
    // on by two frames. A missing control ends this helper only; the calling test carries on with
    // the failure recorded.
    void Tap(const std::string& name) {
        GameObject* object = engine.scene().Find(name);
        ASSERT_NE(object, nullptr) << name;
        const CanvasRect rect = engine.ui().RectOf(*object);
        engine.input().SetScriptedTouch(
            engine.ui().CanvasToScreen({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}));
        engine.Step();
        engine.input().SetScriptedTouch(std::nullopt);
        engine.Step();
    }
    // Reads the level from the mixer and not from the settings, so a change that is stored but not
    // applied is noticed. Music at the default volume reads 0, and muted effects read -80.
    float Mixer(const char* parameter) {
        float value = 1.0f;
        EXPECT_TRUE(engine.audio().mixer().GetFloat(parameter, value));
        return value;
    }
    // Alpha must be exactly 1, so a panel halfway through a fade counts as not shown, and so does
    // an unset one.
    static bool Shown(const Ref<PanelGroup>& panel) { return panel && panel->alpha == 1.0f && panel->interactable; }
    // The middle is used because mirroring takes it from m to 1080 - m whatever the button's
    // width; an edge would need the width as well.
    float PauseButtonMiddleX() {
        const CanvasRect rect = engine.ui().RectOf(*engine.scene().Find("Pause Button"));
        return rect.x + rect.width * 0.5f;
    }

    // Members are destroyed in reverse order of declaration, so this one has to stay above the
    // engine.
    std::unique_ptr<SceneContent> content;  // outlives the engine, as in the app
    Engine engine;
    MainMenu* menu = nullptr;
    SettingsMenu* settings = nullptr;
    StatsMenu* stats = nullptr;
    GameManager* controller = nullptr;
};

TEST(OptionScreensTest, EachScreenOpensFromTheMainMenuAndItsBackOrEscapeReturns) {
    OptionScreens scene;
    ASSERT_TRUE(scene.settings && scene.stats && scene.menu);
    struct Screen {
        const char* open;
        const char* back;
        Ref<PanelGroup> panel;
    };
    // Both screens go through the same checks, so a further screen with an opening and a back
    // button needs only a row here.
    const Screen screens[] = {{"Stats Button", "Statistics Back", scene.stats->statsPanel},
                              {"Settings Button", "Settings Back", scene.settings->settingsPanel}};
    for (const Screen& screen : screens) {
        EXPECT_FALSE(OptionScreens::Shown(screen.panel)) << screen.open;
        scene.Tap(screen.open);
        EXPECT_TRUE(OptionScreens::Shown(screen.panel)) << screen.open;
        EXPECT_FALSE(OptionScreens::Shown(scene.menu->mainMenuPanel)) << screen.open;
        scene.Tap(screen.back);
        EXPECT_FALSE(OptionScreens::Shown(screen.panel)) << screen.back;
        EXPECT_TRUE(OptionScreens::Shown(scene.menu->mainMenuPanel)) << screen.back;

        scene.Tap(screen.open);
        // The handler is called directly and the panels are read with no frame in between, so the
        // change of screen has to be immediate.
        scene.engine.scene().FindObjectOfType<MenuKeys>()->PressBack();
        EXPECT_FALSE(OptionScreens::Shown(screen.panel)) << "Escape leaves " << screen.open;
        EXPECT_TRUE(OptionScreens::Shown(scene.menu->mainMenuPanel));
    }
}

TEST(OptionScreensTest, TheStatisticsScreenShowsTheStoredTotalsPerMode) {
    PlayerStats stored;
    // The values fill the fields in the order they are declared: 12 games first, 3725 seconds
    // second, 263 cuboids last. 3725 is 3600 + 120 + 5, hence 1:02:05 on the screen.
    stored.classic = {12, 3725.0, 910, 31, 7, 44, 263};
    // Survival has games but nothing else, which shows how zeros are written: a level never
    // reached is a dash, while no time played is still 0:00.
    stored.survival.gamesPlayed = 2;
    OptionScreens scene("", stored.ToText());
    scene.Tap("Stats Button");
    const auto shown = [&](const char* name) { return scene.engine.scene().Find(name)->GetComponent<Text>()->text; };
    EXPECT_EQ(shown("Games played Classic"), "12");
    EXPECT_EQ(shown("Time played Classic"), "1:02:05");
    EXPECT_EQ(shown("Cuboids earned Classic"), "263");
    EXPECT_EQ(shown("Games played Survival"), "2");
    EXPECT_EQ(shown("Highest level Survival"), "-") << "no level reached yet";
    EXPECT_EQ(shown("Time played Survival"), "0:00");
}

TEST(OptionScreensTest, VolumeStepsSetTheMixerAndTheMuteSwitchesStillSilence) {
    OptionScreens scene;
    scene.Tap("Settings Button");
    // Both volumes start at 10. Three steps down leave the music at 7; five down and one up leave
    // the effects at 6. The different results show that the two sets of buttons do not touch each
    // other's value.
    for (int i = 0; i < 3; ++i) scene.Tap("Music Volume Down");
    for (int i = 0; i < 5; ++i) scene.Tap("Effects Volume Down");
    scene.Tap("Effects Volume Up");
    EXPECT_EQ(scene.settings->settings.musicVolume, 7);
    EXPECT_EQ(scene.settings->settings.sfxVolume, 6);
    EXPECT_EQ(scene.engine.scene().Find("Music Volume Value")->GetComponent<Text>()->text, "7");
    EXPECT_FLOAT_EQ(scene.Mixer(mixer::kMusicVolume), PlayerSettings::VolumeLevel(7));
    EXPECT_FLOAT_EQ(scene.Mixer(mixer::kSFXVolume), PlayerSettings::VolumeLevel(6));
    // Three taps take the music from 7 to 10; the other nine press against the upper limit.
    for (int i = 0; i < 12; ++i) scene.Tap("Music Volume Up");
    EXPECT_EQ(scene.settings->settings.musicVolume, PlayerSettings::kVolumeSteps) << "the steps stop at full";

    // A mute switch silences whatever the volume, and unmuting brings the volume back.
    scene.controller->ToggleSFXMute(false);
    EXPECT_FLOAT_EQ(scene.Mixer(mixer::kSFXVolume), -80.0f);
    scene.controller->ToggleSFXMute(false);
    EXPECT_FLOAT_EQ(scene.Mixer(mixer::kSFXVolume), PlayerSettings::VolumeLevel(6));

    // The pause lowers the music by as much from the player's volume.
    scene.Tap("Music Volume Down");
    scene.Tap("Settings Back");
    scene.menu->Play();
    scene.engine.Step();
    scene.controller->gameplayHud->TogglePause();
    EXPECT_FLOAT_EQ(scene.Mixer(mixer::kMusicVolume), PlayerSettings::VolumeLevel(9) - 15.0f);
    scene.controller->gameplayHud->TogglePause();
    EXPECT_FLOAT_EQ(scene.Mixer(mixer::kMusicVolume), PlayerSettings::VolumeLevel(9));
}

TEST(OptionScreensTest, ReducedMotionStopsTheCameraShakingAndThinsTheParticles) {
    OptionScreens scene;
    PlayerCamera* camera = scene.engine.scene().FindObjectOfType<PlayerCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(scene.engine.render().particleShare, 1.0f);
    scene.Tap("Settings Button");
    scene.Tap("Motion Switch");
    EXPECT_TRUE(camera->reducedMotion());
    // Only a share below full is asked for, so the amount of thinning can be tuned without
    // touching this test.
    EXPECT_LT(scene.engine.render().particleShare, 1.0f);
    EXPECT_EQ(scene.engine.scene().Find("Motion Switch Label")->GetComponent<Text>()->text, "On");

    // The shake still moves the camera, so touches land as they always do and the run plays
    // the same; only the picture is drawn from where the camera rests.
    Camera* view = scene.engine.render().mainCamera();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->drawAtRest);
    // The camera is at rest before the shake. Without this check, the difference found afterwards
    // could have been there from the start.
    EXPECT_EQ(view->restPosition, view->transform().position());
    camera->BigShake();
    // A few frames let the shake carry the camera off before its position is read.
    for (int i = 0; i < 6; ++i) scene.engine.Step();
    EXPECT_NE(view->transform().position(), view->restPosition) << "the camera itself shakes";

    scene.Tap("Motion Switch");
    EXPECT_FALSE(view->drawAtRest);
    EXPECT_EQ(scene.engine.render().particleShare, 1.0f);
}

TEST(OptionScreensTest, TheColourSafePaletteRepaintsTheNextStagesBlocks) {
    OptionScreens scene;
    const std::vector<ColorScheme> safe = ColorSafeSchemes(scene.controller->colorSchemes);
    ASSERT_EQ(safe.size(), scene.controller->colorSchemes.size());
    // Alpha is left out of the comparison, so a sprite drawn partly transparent still matches its
    // scheme's colour.
    const auto safeColour = [&](const Color& c) {
        for (const ColorScheme& scheme : safe)
            for (const Color& s : scheme.colors)
                if (s.r == c.r && s.g == c.g && s.b == c.b) return true;
        return false;
    };
    // True when every colour sprite on the stage has a colour from the safe schemes. It counts
    // sprites, not blocks, and passes over unset ones. The check that some were found matters
    // because an empty stage would otherwise give 0 == 0 and count as painted.
    const auto paintedSafe = [&] {
        int safeOnes = 0, blocks = 0;
        for (Block* block : scene.engine.scene().FindObjectsOfType<Block>())
            for (const Ref<SpriteRenderer>& sprite : block->colorSprites)
                if (sprite) {
                    ++blocks;
                    safeOnes += safeColour(sprite->color);
                }
        EXPECT_GT(blocks, 0);
        return safeOnes == blocks;
    };
    scene.menu->Play();
    scene.engine.Step();
    EXPECT_FALSE(paintedSafe()) << "the usual schemes by default";
    // The palette is switched between two games, because the new colours are looked for on the
    // blocks of the stage the next Play sets up.
    scene.controller->EndGame();
    scene.settings->ToggleColorSafePalette();
    scene.menu->Play();
    scene.engine.Step();
    EXPECT_TRUE(paintedSafe());
}

TEST(OptionScreensTest, ALeftHandedHudMovesThePauseButtonAcrossAndBack) {
    OptionScreens scene;
    const float right = scene.PauseButtonMiddleX();
    // The canvas is 1080 wide, so 540 is its middle and the button starts in the right half.
    EXPECT_GT(right, 540.0f);
    scene.settings->ToggleLeftHandedHud();
    const float left = scene.PauseButtonMiddleX();
    // A button centred at 1000 would have to land at 80.
    EXPECT_NEAR(left, 1080.0f - right, 0.5f) << "mirrored across the middle";
    const CanvasRect balance = scene.engine.ui().RectOf(*scene.engine.scene().Find("HUD Balance"));
    // x is the left edge of the box, so this puts the whole balance in the right half and not just
    // part of it.
    EXPECT_GT(balance.x, 540.0f) << "the balance takes the other corner";
    scene.settings->ToggleLeftHandedHud();
    EXPECT_FLOAT_EQ(scene.PauseButtonMiddleX(), right);
}

TEST(OptionScreensTest, PuckHitsVibrateThroughTheEngineWhileVibrationIsOn) {
    OptionScreens scene;
    auto* haptics = dynamic_cast<RecordedHaptics*>(&scene.engine.haptics());
    ASSERT_NE(haptics, nullptr) << "headless engines record";
    // The events are raised by hand, so the number of hits and the frames between them are exact.
    scene.controller->events.Raise(GameEvent::PuckHit);
    EXPECT_EQ(haptics->pulses(), 1);
    EXPECT_GT(haptics->lastMilliseconds(), 0);
    scene.controller->events.Raise(GameEvent::BlockBroken);
    EXPECT_EQ(haptics->pulses(), 1) << "a pulse right after another merges into it";
    // Ten frames separate this event from the last pulse, so it is not merged and counts as the
    // second.
    for (int i = 0; i < 10; ++i) scene.engine.Step();
    scene.controller->events.Raise(GameEvent::BlockBroken);
    EXPECT_EQ(haptics->pulses(), 2);

    scene.settings->ToggleVibration();
    // The same wait again, so that the missing pulse can be put down to the switch and not to
    // merging.
    for (int i = 0; i < 10; ++i) scene.engine.Step();
    scene.controller->events.Raise(GameEvent::PuckHit);
    EXPECT_EQ(haptics->pulses(), 2) << "switched off";
}

TEST(OptionScreensTest, SettingsAreStoredAtEachChangeAndAppliedAtTheNextStart) {
    std::string stored;
    float rightHanded = 0.0f;
    {
        // The first scene lives in its own block and is gone before the second is built, as both
        // use the static GameManager::Instance. The settings text is copied out before its engine
        // goes.
        OptionScreens first;
        EXPECT_FALSE(first.engine.prefs().HasKey(kSettingsKey)) << "defaults are not written";
        rightHanded = first.PauseButtonMiddleX();
        first.Tap("Settings Button");
        first.Tap("Hand Switch");
        first.Tap("Music Volume Down");
        first.Tap("Vibration Switch");
        stored = first.engine.prefs().GetString(kSettingsKey).value_or("");
    }
    // The stored text is all that passes from one scene to the other, so whatever holds below was
    // read back from it.
    OptionScreens again(stored);
    EXPECT_TRUE(again.settings->settings.leftHandedHud);
    EXPECT_FALSE(again.settings->settings.vibration);
    EXPECT_NEAR(again.PauseButtonMiddleX(), 1080.0f - rightHanded, 0.5f);
    EXPECT_FLOAT_EQ(again.Mixer(mixer::kMusicVolume), PlayerSettings::VolumeLevel(9));
    EXPECT_EQ(again.engine.scene().Find("Hand Switch Label")->GetComponent<Text>()->text, "Left");
}

TEST(OptionScreensTest, DamagedSettingsStartOnTheDefaultsAndAreKeptAside) {
    // The volume is a word where a number belongs. The whole text is then refused: the settings
    // equal the defaults in every field, and the text itself is found unchanged under a second
    // key.
    const std::string damaged = "puckbreak-settings 1\nmusicVolume=eleven\n";
    OptionScreens scene(damaged);
    EXPECT_EQ(scene.settings->settings, PlayerSettings{});
    EXPECT_FLOAT_EQ(scene.Mixer(mixer::kMusicVolume), 0.0f);
    EXPECT_EQ(scene.engine.prefs().GetString("settings.unreadable"), damaged);
}

}  // namespace
}  // namespace game
