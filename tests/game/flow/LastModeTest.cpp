// The mode last played, kept under a key of its own across launches: what is stored, what a
// later launch selects, and that the save record's text stays what it always was.
#include "game/flow/LastMode.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/Names.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scene/MainScene.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/UiElements.h"

namespace game::testing {
namespace {

using namespace engine;

TEST(LastModeTextTest, ReadsOnlyWhatItWrites) {
    EXPECT_EQ(LastMode::Parse(LastMode::TextOf(true)), std::optional<bool>(true));
    EXPECT_EQ(LastMode::Parse(LastMode::TextOf(false)), std::optional<bool>(false));
    for (const char* damaged : {"", "survival", "2 survival", "1 Survival", "1 survival\n", "1 classicx", "\xff"})
        EXPECT_EQ(LastMode::Parse(damaged), std::nullopt) << '"' << damaged << '"';
}

/// One launch of the game on a store that outlives it, as the data dir does.
struct Launch {
    explicit Launch(const std::map<std::string, std::string>& stored) {
        auto store = std::make_unique<MemoryPreferenceStore>();
        for (const auto& [key, text] : stored) store->SetString(key, text);
        prefs = store.get();
        engine.SetPrefs(std::move(store));
        content = BuildMainScene(engine);
        engine.Step();
        menu = engine.scene().FindObjectOfType<MainMenu>();
    }
    std::map<std::string, std::string> Stored() const {
        std::map<std::string, std::string> all;
        for (const char* key : {kSaveKey, kLastModeKey})
            if (std::optional<std::string> text = prefs->GetString(key)) all[key] = *text;
        return all;
    }
    GameManager& Controller() { return *GameManager::Instance; }

    std::unique_ptr<SceneContent> content;
    Engine engine;
    MemoryPreferenceStore* prefs = nullptr;
    MainMenu* menu = nullptr;
};

TEST(LastModeTest, ASurvivalGameBringsTheNextLaunchBackToSurvival) {
    std::map<std::string, std::string> stored;
    {
        Launch first(stored);
        ASSERT_TRUE(first.Controller().classicMode) << "nothing stored: Classic";
        SaveManager::Instance->state.endlessHighScore = 321;
        first.Controller().ToggleGamemode();
        EXPECT_FALSE(first.prefs->HasKey(kLastModeKey)) << "choosing is not playing";
        first.menu->Play();
        first.engine.Step();
        EXPECT_EQ(first.prefs->GetString(kLastModeKey), LastMode::TextOf(false));
        first.Controller().EndGame();
        first.engine.Step();
        stored = first.Stored();
        // The save record is the reference text of its fields, with nothing of the mode in it.
        MemoryPreferenceStore reference;
        SaveManager::SaveTo(reference, kSaveKey, SaveManager::Instance->state);
        EXPECT_EQ(stored[kSaveKey], reference.GetString(kSaveKey));
    }
    {
        Launch second(stored);
        EXPECT_FALSE(second.Controller().classicMode);
        EXPECT_EQ(second.Controller().gamemodeButtonText->text, "Survival");
        EXPECT_EQ(second.menu->highscore->text, "321") << "the menu shows Survival's best";
        // A Classic game turns it back.
        second.Controller().ToggleGamemode();
        second.menu->Play();
        second.engine.Step();
        EXPECT_EQ(second.prefs->GetString(kLastModeKey), LastMode::TextOf(true));
    }
}

TEST(LastModeTest, ADamagedKeyOpensOnClassic) {
    Launch launch(std::map<std::string, std::string>{{kLastModeKey, "1 surv"}});
    EXPECT_TRUE(launch.Controller().classicMode);
    EXPECT_EQ(launch.Controller().gamemodeButtonText->text, "Classic");
}

}  // namespace
}  // namespace game::testing
