#pragma once
// The main scene with its real menus, pressed by a finger where the controls are drawn.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/persistence/SaveManager.h"
#include "game/scene/MainScene.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/ads/LocalAdService.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/UiSystem.h"

namespace game::testing {

/// An engine drawing to a window (or headless frame) of this many pixels.
inline engine::EngineConfig WindowOfSize(int width, int height) {
    engine::EngineConfig config;
    config.windowWidth = width;
    config.windowHeight = height;
    return config;
}

class MenuScene {
public:
    /// `returning`: a record is stored already, as for a player who has played before (a
    /// first launch opens the tutorial by itself).
    explicit MenuScene(engine::EngineConfig config = {}, engine::LocalAdSettings adverts = {}, bool returning = true)
        : engine(config) {
        auto service = std::make_unique<engine::LocalAdService>(engine, adverts);
        ads = service.get();
        engine.SetAds(std::move(service));
        if (returning) SaveManager::SaveTo(engine.prefs(), "save", SaveState{});
        content = BuildMainScene(engine);
        engine.Step();
        menu = engine.scene().FindObjectOfType<MainMenu>();
        hud = engine.scene().FindObjectOfType<GameplayHud>();
    }

    /// A finger down on the middle of the named control for a frame, then up, and a frame
    /// more for what the click started.
    void Tap(const std::string& name) {
        engine::GameObject* object = engine.scene().Find(name);
        ASSERT_NE(object, nullptr) << name;
        const engine::CanvasRect rect = engine.ui().RectOf(*object);
        const engine::Vector2 middle{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
        engine.input().SetScriptedTouch(engine.ui().CanvasToScreen(middle));
        engine.Step();
        engine.input().SetScriptedTouch(std::nullopt);
        engine.Step();
        engine.Step();
    }
    static bool Shown(const engine::Ref<engine::PanelGroup>& panel) {
        return panel && panel->alpha == 1.0f && panel->interactable;
    }

    // The content outlives the engine, as in the app.
    std::unique_ptr<SceneContent> content;
    engine::Engine engine;
    engine::LocalAdService* ads = nullptr;
    MainMenu* menu = nullptr;
    GameplayHud* hud = nullptr;
};

}  // namespace game::testing
