#include "game/scene/MenuContent.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/Names.h"
#include "game/audio_fx/AdPlayer.h"
#include "game/audio_fx/AudioManager.h"
#include "game/audio_fx/MusicLayerCue.h"
#include "game/audio_fx/PlayerCamera.h"
#include "game/audio_fx/TimeManager.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneContent.h"
#include "game/ui/BallButton.h"
#include "game/ui/BallSelectPanel.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuKeys.h"
#include "game/ui/StageNotices.h"
#include "platform/Engine.h"
#include "platform/ads/AdsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/TrailRenderer.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/UiElements.h"

namespace game {

using namespace engine;

namespace {

// ---- tunables of the menus ----
constexpr int kBallCost = 100;         // cuboids per ball
constexpr float kRevealLength = 2.5f;  // seconds a timed close of the reveal waits; the player closes it with Collect
constexpr int kCuboidsPerAdvert = 20;
constexpr int kShopColumns = 8;  // 8 × 8 ball buttons
constexpr int kShopBalls = 64;
constexpr float kShopCell = 120.0f;  // reference pixels per grid cell
constexpr float kShopButton = 106.0f;
constexpr float kHudStripHeight = 72.0f;  // reference pixels: the band under the puck's lowest reach
constexpr float kUnderBarrier = 56.0f;    // reference pixels from the top: clear of the barrier

// ---- the look: a dark field with neon accents ----
constexpr Color kBackdrop{0.02f, 0.03f, 0.07f, 0.86f};
constexpr Color kCard{0.07f, 0.09f, 0.16f, 0.97f};
constexpr Color kCyan{0.25f, 0.9f, 1.0f, 1.0f};
constexpr Color kMagenta{1.0f, 0.35f, 0.8f, 1.0f};
constexpr Color kGold{1.0f, 0.82f, 0.3f, 1.0f};
constexpr Color kInk{0.04f, 0.05f, 0.1f, 1.0f};
constexpr Color kText{0.93f, 0.95f, 1.0f, 1.0f};
constexpr Color kDim{0.62f, 0.67f, 0.78f, 1.0f};
constexpr Color kGreyButton{0.3f, 0.34f, 0.46f, 1.0f};
constexpr Color kBallNormal{0.16f, 0.19f, 0.3f, 1.0f};
constexpr Color kBallEquipped{1.0f, 0.82f, 0.3f, 1.0f};
constexpr Color kLockedSlot{0.09f, 0.11f, 0.18f, 1.0f};

// ---- draw order of the screens, lowest first ----
constexpr int kHudOrder = 10;
constexpr int kPauseOrder = 20;
constexpr int kMenuOrder = 30;
constexpr int kGameOverOrder = 40;
constexpr int kShopOrder = 50;
constexpr int kTutorialOrder = 60;

/// Centre of an element or of its parent.
constexpr Vector2 kMiddle{0.5f, 0.5f};

/// Where the ball shop's reveal sits in the world, for its orbiting trails.
constexpr float kRevealOrbitRadius = 1.85f;
constexpr float kRevealWorldY = 0.75f;

/// Every press of a control clicks first, through the controller.
std::function<void()> Clicking(std::function<void()> action) {
    return [action = std::move(action)] {
        if (GameManager::Instance) GameManager::Instance->PlayButtonClickSound();
        if (action) action();
    };
}

/// Builds UI elements on the reference canvas (1080 × 1920, y up).
class UiBuilder {
public:
    explicit UiBuilder(SceneContent& content) : content_(content), scene_(content.engine.scene()) {}

    Scene& scene() { return scene_; }
    Sprite sprite(const char* name) { return content_.assets.sprite(name); }

    /// An element at `position` from `anchor` of the parent, its own `pivot` point placed there
    /// (by default the same point as the anchor, so an element anchored at the top hangs down
    /// from it).
    GameObject& Rect(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                     std::optional<Vector2> pivot = std::nullopt) {
        GameObject& object = scene_.CreateObject(name, parent ? &parent->transform() : nullptr);
        UiRect& rect = object.AddComponent<UiRect>();
        rect.anchor = anchor;
        rect.pivot = pivot.value_or(anchor);
        rect.position = position;
        rect.size = size;
        return object;
    }
    /// A screen filling its parent (or the canvas), its own panel group.
    GameObject& Screen(const std::string& name, GameObject* parent, int order, bool shown) {
        GameObject& object = scene_.CreateObject(name, parent ? &parent->transform() : nullptr);
        UiRect& rect = object.AddComponent<UiRect>();
        rect.stretch = true;
        rect.sortingOrder = order;
        PanelGroup& group = object.AddComponent<PanelGroup>();
        if (!shown) group.Hide();
        return object;
    }
    Image& Fill(GameObject& object, Color color, float cornerRadius = 0.0f) {
        Image& image = object.AddComponent<Image>();
        image.color = color;
        image.cornerRadius = cornerRadius;
        return image;
    }
    Image& Picture(GameObject& object, const char* spriteName, Color color = Color::White()) {
        Image& image = object.AddComponent<Image>();
        image.sprite = sprite(spriteName);
        image.color = color;
        image.preserveAspect = true;
        return image;
    }
    Text& Label(GameObject& parent, const std::string& name, const std::string& text, float fontSize, Vector2 anchor,
                Vector2 position, Vector2 size, Color color = kText, bool bold = false,
                Text::Align align = Text::Align::Center) {
        GameObject& object = Rect(name, &parent, anchor, position, size);
        Text& label = object.AddComponent<Text>();
        label.text = text;
        label.fontSize = fontSize;
        label.color = color;
        label.bold = bold;
        label.alignment = align;
        return label;
    }
    /// A pill button with a centred label; pressing it clicks, then runs `action`.
    Button& PillButton(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                       Vector2 anchor, Vector2 position, Vector2 size, Color color, std::function<void()> action,
                       Color labelColor = kInk) {
        GameObject& object = Rect(name, &parent, anchor, position, size, kMiddle);
        Fill(object, color, size.y * 0.5f);
        Button& button = object.AddComponent<Button>();
        button.onClick = Clicking(std::move(action));
        Label(object, name + " Label", text, fontSize, {0.5f, 0.5f}, {0.0f, 0.0f}, size, labelColor, true);
        return button;
    }
    /// A square icon button: a tinted disc with a white icon on it.
    Button& IconButton(GameObject& parent, const std::string& name, const char* iconName, Vector2 anchor,
                       Vector2 position, float size, Color color, std::function<void()> action, Image** icon) {
        GameObject& object = Rect(name, &parent, anchor, position, {size, size}, kMiddle);
        Fill(object, color, size * 0.5f);
        Button& button = object.AddComponent<Button>();
        button.onClick = Clicking(std::move(action));
        GameObject& iconObject =
            Rect(name + " Icon", &object, {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.62f, size * 0.62f});
        Image& image = Picture(iconObject, iconName, kInk);
        image.raycastTarget = false;
        if (icon) *icon = &image;
        return button;
    }
    /// A cuboid count: the gold cube and the number beside it, `position` its left middle.
    Text& CuboidCount(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, float height) {
        GameObject& row = Rect(name, &parent, anchor, position, {height * 4.5f, height}, Vector2{0.0f, 0.5f});
        GameObject& cube = Rect(name + " Icon", &row, {0.0f, 0.5f}, {0.0f, 0.0f}, {height * 0.8f, height * 0.8f});
        Picture(cube, sprites::kCuboid).raycastTarget = false;
        return Label(row, name + " Text", "0", height * 0.72f, {0.0f, 0.5f}, {height, 0.0f}, {height * 3.5f, height},
                     kGold, true, Text::Align::Left);
    }

private:
    SceneContent& content_;
    Scene& scene_;
};

MainMenu* Menu() { return GameManager::Instance ? GameManager::Instance->mainMenu.get() : nullptr; }

// ---------------------------------------------------------------------------------------------
// Sounds and music

AudioSource& Sound(SceneContent& content, GameObject& parent, const char* name, const char* clip,
                   const char* group = mixer::kSFXGroup) {
    AudioSource& source = content.engine.scene().CreateObject(name, &parent.transform()).AddComponent<AudioSource>();
    source.clip = content.assets.clip(clip);
    source.mixerGroup = group;
    return source;
}

/// Three loops of equal length, one per layer, all silent until a game starts.
AudioManager& BuildMusic(SceneContent& content) {
    GameObject& object = content.engine.scene().CreateObject("Music");
    AudioManager& music = object.AddComponent<AudioManager>();
    for (int layer = 0; layer < sounds::kMusicLayers; ++layer) {
        const std::string clip = sounds::Music(layer);
        AudioSource& track = Sound(content, object, clip.c_str(), clip.c_str(), mixer::kMusicGroup);
        track.loop = true;
        track.volume = 0.0f;
        music.audioTracks.emplace_back(&track);
        music.tracksPlaying.push_back(false);
    }
    return music;
}

// ---------------------------------------------------------------------------------------------
// The screens

struct SwitchImages {
    Image* sfx = nullptr;
    Image* music = nullptr;
};

/// The two mute buttons side by side, centred on `position`.
SwitchImages MuteButtons(UiBuilder& ui, GameObject& parent, const std::string& prefix, Vector2 anchor, Vector2 position,
                         float size) {
    SwitchImages images;
    const float gap = size * 0.35f;
    ui.IconButton(
        parent, prefix + " SFX Mute", sprites::kUiSfxOn, anchor, {position.x - (size + gap) * 0.5f, position.y}, size,
        kCyan,
        [] {
            if (GameManager::Instance) GameManager::Instance->ToggleSFXMute(false);
        },
        &images.sfx);
    ui.IconButton(
        parent, prefix + " Music Mute", sprites::kUiMusicOn, anchor, {position.x + (size + gap) * 0.5f, position.y},
        size, kCyan,
        [] {
            if (GameManager::Instance) GameManager::Instance->ToggleMusicMute(false);
        },
        &images.music);
    return images;
}

void BuildMainMenuScreen(UiBuilder& ui, MainMenu& menu, MenuObjects& out, AdPlayer& adPlayer) {
    GameObject& screen = ui.Screen("Main Menu", nullptr, kMenuOrder, true);
    ui.Fill(screen, kBackdrop.WithAlpha(1.0f));  // the resting puck must not glow through the controls
    menu.mainMenuPanel = screen.GetComponent<PanelGroup>();
    const Vector2 centre{0.5f, 0.5f};

    ui.Label(screen, "Title", "PUCKBREAK", 132.0f, centre, {0.0f, 600.0f}, {1040.0f, 200.0f}, kCyan, true);
    ui.Label(screen, "Tagline", "Break every block. Keep every ball.", 46.0f, centre, {0.0f, 470.0f}, {1000.0f, 80.0f},
             kDim);

    GameObject& ball = ui.Rect("Menu Ball", &screen, centre, {0.0f, 300.0f}, {170.0f, 170.0f});
    Image& ballImage = ui.Picture(ball, sprites::Ball(0).c_str());
    ballImage.raycastTarget = false;

    Button& play =
        ui.PillButton(screen, "Play Button", "Play", 100.0f, centre, {0.0f, 80.0f}, {660.0f, 200.0f}, kCyan, [] {
            if (MainMenu* m = Menu()) m->Play();
        });
    out.playButton = &play;

    // The mode button, with the mode's best beside it.
    Button& mode = ui.PillButton(screen, "Mode Button", "Classic", 64.0f, centre, {-150.0f, -140.0f}, {420.0f, 130.0f},
                                 kMagenta, [] {
                                     if (GameManager::Instance) GameManager::Instance->ToggleGamemode();
                                 });
    out.gamemodeButtonText = mode.gameObject().GetComponentInChildren<Text>();
    GameObject& best = ui.Rect("Best", &screen, centre, {230.0f, -140.0f}, {300.0f, 130.0f});
    ui.Label(best, "Best Caption", "BEST", 40.0f, {0.5f, 1.0f}, {0.0f, 0.0f}, {300.0f, 50.0f}, kDim, true);
    out.highscore = &ui.Label(best, "Best Score", "0", 66.0f, {0.5f, 0.0f}, {0.0f, 0.0f}, {300.0f, 84.0f}, kText, true);
    menu.highscore = out.highscore;

    // The starting level and the shop.
    Button& level =
        ui.PillButton(screen, "Level Button", "", 56.0f, centre, {-150.0f, -310.0f}, {420.0f, 130.0f}, kGreyButton, [] {
            if (GameManager::Instance) GameManager::Instance->ToggleLevelToStart();
        });
    menu.levelButton = &level;
    Text* levelCaption = level.gameObject().GetComponentInChildren<Text>();
    levelCaption->text = "Level";
    levelCaption->color = kText;
    levelCaption->alignment = Text::Align::Left;
    UiRect* captionRect = levelCaption->gameObject().GetComponent<UiRect>();
    captionRect->size = {300.0f, 130.0f};
    captionRect->position = {-30.0f, 0.0f};
    out.devButtonText = &ui.Label(level.gameObject(), "Level Number", "1", 72.0f, {1.0f, 0.5f}, {-50.0f, 0.0f},
                                  {120.0f, 130.0f}, kGold, true, Text::Align::Right);
    Button& shop =
        ui.PillButton(screen, "Shop Button", "Balls", 60.0f, centre, {230.0f, -310.0f}, {300.0f, 130.0f}, kGold, [] {
            // The shop takes the menu's place, so the reveal can show the field behind it.
            if (MainMenu* m = Menu()) {
                m->ToggleMainMenuPanel(false);
                m->ToggleBallSelect(true);
            }
        });
    out.shopButton = &shop;

    // Sound switches and the tutorial.
    SwitchImages mutes = MuteButtons(ui, screen, "Menu", centre, {-200.0f, -490.0f}, 130.0f);
    out.muteSFXImages.emplace_back(mutes.sfx);
    out.muteMusicImages.emplace_back(mutes.music);
    ui.PillButton(
        screen, "Tutorial Button", "How to play", 50.0f, centre, {190.0f, -490.0f}, {400.0f, 130.0f}, kGreyButton,
        [] {
            if (MainMenu* m = Menu()) m->ToggleTutorialPanel(true);
        },
        kText);

    // The balance, and a rewarded advert to raise it.
    out.cuboidCounts.emplace_back(&ui.CuboidCount(screen, "Menu Cuboids", centre, {-400.0f, -680.0f}, 80.0f));
    Ref<AdPlayer> player(&adPlayer);
    Button& advert = ui.PillButton(screen, "Advert Button", "Watch advert: +" + std::to_string(kCuboidsPerAdvert),
                                   46.0f, centre, {190.0f, -680.0f}, {540.0f, 110.0f}, kGold, [player] {
                                       if (player) player->PlayRewardedAd();
                                   });
    out.advertButton = &advert;
    out.ballImages.emplace_back(&ballImage);
}

Button& BuildTutorialScreen(UiBuilder& ui, MainMenu& menu, MenuObjects& out) {
    struct Card {
        const char* title;
        const char* body;
    };
    static constexpr Card kCards[] = {
        {"Steer the puck", "Touch the lower half of the screen and drag. The puck follows your finger."},
        {"Keep the balls up",
         "Bounce every ball back with the puck. Losing every ball costs a life; with no "
         "life left the game is over."},
        {"Break through",
         "Clear the blocks, then hit the weakened barrier at the top to reach the next level. "
         "In Survival the rows keep coming: keep them off the red line."},
        {"Catch the drops",
         "Powerups split, phase and slow the balls or arm your puck. Dodge the boulders. "
         "Gold cuboids buy new balls in the shop."},
    };
    constexpr int kCardCount = static_cast<int>(sizeof(kCards) / sizeof(kCards[0]));

    GameObject& screen = ui.Screen("Tutorial", nullptr, kTutorialOrder, false);
    ui.Fill(screen, kBackdrop.WithAlpha(1.0f));  // the cards read best on a plain ground
    menu.tutorialPanel = screen.GetComponent<PanelGroup>();
    const Vector2 centre{0.5f, 0.5f};

    auto cards = std::make_shared<std::vector<Ref<PanelGroup>>>();
    for (int i = 0; i < kCardCount; ++i) {
        GameObject& card = ui.Screen("Tutorial Card " + std::to_string(i + 1), &screen, 0, i == 0);
        GameObject& box = ui.Rect("Card Box", &card, centre, {0.0f, 120.0f}, {920.0f, 900.0f}, kMiddle);
        ui.Fill(box, kCard, 48.0f);
        ui.Label(box, "Card Step", std::to_string(i + 1) + " / " + std::to_string(kCardCount), 44.0f, {0.5f, 1.0f},
                 {0.0f, -50.0f}, {800.0f, 70.0f}, kDim);
        ui.Label(box, "Card Title", kCards[i].title, 80.0f, {0.5f, 1.0f}, {0.0f, -150.0f}, {860.0f, 120.0f}, kCyan,
                 true);
        ui.Label(box, "Card Body", kCards[i].body, 54.0f, {0.5f, 0.0f}, {0.0f, 120.0f}, {800.0f, 520.0f}, kText);
        cards->emplace_back(card.GetComponent<PanelGroup>());
    }

    // Back and Next page through the cards; on the last card Next reads "Got it" and closes
    // the tutorial.
    auto page = std::make_shared<int>(0);
    auto nextLabel = std::make_shared<Ref<Text>>();
    auto show = [cards, page, nextLabel](int index) {
        *page = index;
        if (Text* label = nextLabel->get())
            label->text = index + 1 < static_cast<int>(cards->size()) ? "Next" : "Got it";
        for (int i = 0; i < static_cast<int>(cards->size()); ++i) {
            PanelGroup* group = (*cards)[static_cast<size_t>(i)].get();
            if (!group) continue;
            if (i == index)
                group->Show();
            else
                group->Hide();
        }
    };
    ui.PillButton(
        screen, "Tutorial Back", "Back", 56.0f, centre, {-240.0f, -500.0f}, {340.0f, 130.0f}, kGreyButton,
        [show, page] { show(*page > 0 ? *page - 1 : 0); }, kText);
    Button& next = ui.PillButton(screen, "Tutorial Next", "Next", 56.0f, centre, {240.0f, -500.0f}, {340.0f, 130.0f},
                                 kCyan, [show, page, cards] {
                                     if (*page + 1 < static_cast<int>(cards->size())) {
                                         show(*page + 1);
                                         return;
                                     }
                                     show(0);
                                     if (MainMenu* m = Menu()) m->ToggleTutorialPanel(false);
                                 });
    *nextLabel = next.gameObject().GetComponentInChildren<Text>();
    Button& close = ui.PillButton(
        screen, "Tutorial Close", "Close", 50.0f, centre, {0.0f, -700.0f}, {300.0f, 110.0f}, kGreyButton,
        [show] {
            show(0);
            if (MainMenu* m = Menu()) m->ToggleTutorialPanel(false);
        },
        kText);
    out.tutorialCloseButton = &close;
    return next;
}

void BuildGameOverScreen(SceneContent& content, UiBuilder& ui, MainMenu& menu, MenuObjects& out) {
    GameObject& screen = ui.Screen("Game Over", nullptr, kGameOverOrder, false);
    ui.Fill(screen, kBackdrop);
    menu.gameOverPanel = screen.GetComponent<PanelGroup>();
    // The panel drops in when it opens.
    Animator& animator = screen.AddComponent<Animator>();
    animator.AddState(content.assets.animation(states::kGameOverLoad));
    const Vector2 centre{0.5f, 0.5f};

    GameObject& box = ui.Rect("Game Over Box", &screen, centre, {0.0f, 80.0f}, {900.0f, 1000.0f}, kMiddle);
    ui.Fill(box, kCard, 56.0f);
    ui.Label(box, "Game Over Title", "GAME OVER", 96.0f, {0.5f, 1.0f}, {0.0f, -70.0f}, {860.0f, 130.0f}, kMagenta,
             true);
    menu.scoreInfoText =
        &ui.Label(box, "Score Caption", "You Scored", 64.0f, {0.5f, 1.0f}, {0.0f, -250.0f}, {860.0f, 100.0f}, kDim);
    menu.scoreText =
        &ui.Label(box, "Final Score", "0", 190.0f, {0.5f, 1.0f}, {0.0f, -325.0f}, {860.0f, 190.0f}, kText, true);
    menu.bestText =
        &ui.Label(box, "Final Best", "Best 0", 56.0f, {0.5f, 1.0f}, {0.0f, -512.0f}, {860.0f, 72.0f}, kGold, true);
    Button& again = ui.PillButton(box, "Play Again Button", "Play again", 76.0f, {0.5f, 0.0f}, {0.0f, 300.0f},
                                  {620.0f, 170.0f}, kCyan, [] {
                                      if (MainMenu* m = Menu()) m->Play();
                                  });
    Button& back = ui.PillButton(
        box, "Main Menu Button", "Main menu", 58.0f, {0.5f, 0.0f}, {0.0f, 120.0f}, {460.0f, 120.0f}, kGreyButton,
        [] {
            if (MainMenu* m = Menu()) m->BackToMainMenu();
        },
        kText);
    out.playAgainButton = &again;
    out.mainMenuButton = &back;
}

void BuildHudScreens(UiBuilder& ui, GameplayHud& hud, MenuObjects& out) {
    const Vector2 top{0.5f, 1.0f};

    // The in-game display. The top of the field belongs to the blocks and the barrier, so the
    // score and the level sit along the bottom edge, under the puck's lowest reach and beside
    // the health row; the balance and the pause control keep to the top corners, beside the
    // widest rows of blocks.
    GameObject& display = ui.Screen("Player HUD", nullptr, kHudOrder, false);
    hud.playerHudPanelSet = display.GetComponent<PanelGroup>();
    GameObject& strip = ui.Rect("HUD Strip", &display, {0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, kHudStripHeight});
    ui.Label(strip, "Score Caption", "SCORE", 28.0f, {0.0f, 0.5f}, {24.0f, 0.0f}, {130.0f, kHudStripHeight}, kDim, true,
             Text::Align::Left);
    out.scoreText = &ui.Label(strip, "Score", "0", 50.0f, {0.0f, 0.5f}, {150.0f, 0.0f}, {200.0f, kHudStripHeight},
                              kText, true, Text::Align::Left);
    ui.Label(strip, "Level Caption", "LEVEL", 28.0f, {1.0f, 0.5f}, {-104.0f, 0.0f}, {120.0f, kHudStripHeight}, kDim,
             true, Text::Align::Right);
    Text& level = ui.Label(strip, "Level", "1", 50.0f, {1.0f, 0.5f}, {-24.0f, 0.0f}, {76.0f, kHudStripHeight}, kGold,
                           true, Text::Align::Right);
    GameObject& balance = ui.Rect("HUD Balance", &display, {0.0f, 1.0f}, {10.0f, -kUnderBarrier}, {84.0f, 96.0f});
    ui.Picture(ui.Rect("HUD Cuboid", &balance, {0.5f, 1.0f}, {0.0f, 0.0f}, {44.0f, 44.0f}), sprites::kCuboid)
        .raycastTarget = false;
    out.cuboidCounts.emplace_back(
        &ui.Label(balance, "HUD Cuboids", "0", 34.0f, {0.5f, 0.0f}, {0.0f, 0.0f}, {84.0f, 50.0f}, kGold, true));
    Ref<GameplayHud> hudRef(&hud);
    Image* pauseIcon = nullptr;
    Button& pause = ui.IconButton(
        display, "Pause Button", sprites::kUiPanel, {1.0f, 1.0f}, {-52.0f, -kUnderBarrier - 44.0f}, 84.0f, kCyan,
        [hudRef] {
            if (hudRef) hudRef->TogglePause();
        },
        &pauseIcon);
    // Two bars make the pause sign.
    pauseIcon->sprite = nullptr;
    pauseIcon->color = Color::Clear();
    for (float x : {-12.0f, 12.0f}) {
        GameObject& bar = ui.Rect("Pause Bar", &pause.gameObject(), {0.5f, 0.5f}, {x, 0.0f}, {14.0f, 40.0f}, kMiddle);
        ui.Fill(bar, kInk, 4.0f).raycastTarget = false;
    }
    out.pauseButton = &pause;

    // What the stage asks for: a hint under the weak barrier, and the banner of a cleared stage.
    StageNotices& notices = display.AddComponent<StageNotices>();
    notices.levelText = &level;
    GameObject& hint = ui.Screen("Barrier Hint", &display, 1, false);
    ui.Label(hint, "Hint Arrow", "\u25B2", 56.0f, top, {0.0f, -120.0f}, {200.0f, 70.0f}, kGold, true);
    ui.Label(hint, "Hint Text", "Break the barrier!", 66.0f, top, {0.0f, -190.0f}, {1000.0f, 90.0f}, kGold, true);
    notices.barrierHint = hint.GetComponent<PanelGroup>();
    GameObject& banner = ui.Screen("Stage Clear Banner", &display, 2, false);
    GameObject& card = ui.Rect("Banner Card", &banner, {0.5f, 0.5f}, {0.0f, 260.0f}, {820.0f, 300.0f}, kMiddle);
    ui.Fill(card, kCard.WithAlpha(0.92f), 48.0f).raycastTarget = false;
    ui.Label(card, "Banner Title", "Stage clear!", 96.0f, {0.5f, 1.0f}, {0.0f, -40.0f}, {780.0f, 120.0f}, kCyan, true);
    notices.stageClearLevelText =
        &ui.Label(card, "Banner Level", "Level 2", 72.0f, {0.5f, 0.0f}, {0.0f, 40.0f}, {780.0f, 100.0f}, kGold, true);
    notices.stageClearBanner = banner.GetComponent<PanelGroup>();

    // The pause menu.
    GameObject& menu = ui.Screen("Pause Menu", nullptr, kPauseOrder, false);
    ui.Fill(menu, kBackdrop);
    hud.pauseMenuPanelSet = menu.GetComponent<PanelGroup>();
    const Vector2 centre{0.5f, 0.5f};
    ui.Label(menu, "Paused Title", "Paused", 120.0f, centre, {0.0f, 420.0f}, {900.0f, 170.0f}, kCyan, true);
    Button& resume = ui.PillButton(menu, "Resume Button", "Resume", 84.0f, centre, {0.0f, 160.0f}, {620.0f, 180.0f},
                                   kCyan, [hudRef] {
                                       if (hudRef) hudRef->TogglePause();
                                   });
    Button& quit = ui.PillButton(menu, "Quit Button", "Quit game", 64.0f, centre, {0.0f, -60.0f}, {520.0f, 140.0f},
                                 kMagenta, [hudRef] {
                                     if (hudRef) hudRef->QuitGame();
                                 });
    SwitchImages mutes = MuteButtons(ui, menu, "Pause", centre, {0.0f, -280.0f}, 140.0f);
    out.muteSFXImages.emplace_back(mutes.sfx);
    out.muteMusicImages.emplace_back(mutes.music);
    out.resumeButton = &resume;
    out.quitButton = &quit;
}

/// A trail that circles the reveal while it is up, half a turn after its twin.
TrailRenderer& OrbitingTrail(SceneContent& content, const std::string& name, float phase, Color color) {
    Scene& scene = content.engine.scene();
    GameObject& centre = scene.CreateObject(name + " Centre");
    centre.transform().SetPosition(Vector2{0.0f, kRevealWorldY});
    GameObject& object = scene.CreateObject(name, &centre.transform());
    TrailRenderer& trail = object.AddComponent<TrailRenderer>();
    trail.startWidth = 0.3f;
    trail.endWidth = 0.0f;
    trail.startColor = color;
    trail.endColor = color.WithAlpha(0.0f);
    trail.time = 0.6f;
    trail.sortingOrder = 40;
    trail.material = content.assets.trailMaterial(sprites::Trail(0));

    auto orbit = std::make_shared<AnimationClip>();
    orbit->name = states::kCapsuleOrbit;
    orbit->length = 1.2f;
    orbit->loop = true;
    AnimationTrack x, y;
    x.property = AnimationTrack::Property::OffsetX;
    y.property = AnimationTrack::Property::OffsetY;
    constexpr int kSteps = 24;
    for (int k = 0; k <= kSteps; ++k) {
        const float t = orbit->length * static_cast<float>(k) / kSteps;
        const float angle = phase + 2.0f * Mathf::PI * static_cast<float>(k) / kSteps;
        x.keys.push_back({t, kRevealOrbitRadius * std::cos(angle)});
        y.keys.push_back({t, kRevealOrbitRadius * std::sin(angle)});
    }
    orbit->tracks = {x, y};
    Animator& animator = object.AddComponent<Animator>();
    animator.useUnscaledTime = true;
    animator.AddState(orbit);
    animator.Play(states::kCapsuleOrbit);
    return trail;
}

void BuildShopScreen(SceneContent& content, UiBuilder& ui, MainMenu& menu, MenuObjects& out) {
    GameObject& screen = ui.Screen("Ball Shop", nullptr, kShopOrder, false);
    menu.ballSelectPanel = screen.GetComponent<PanelGroup>();
    BallSelectPanel& panel = screen.AddComponent<BallSelectPanel>();
    panel.ballCost = kBallCost;
    panel.animationLength = kRevealLength;
    panel.allUnlockedColor = kText;
    out.ballSelectPanel = &panel;
    const Vector2 centre{0.5f, 0.5f};
    const Vector2 top{0.5f, 1.0f};

    // The selection: header, the grid of ball buttons and the buy button on a full backdrop.
    GameObject& selection = ui.Screen("Ball Selection", &screen, 0, true);
    ui.Fill(selection, kBackdrop.WithAlpha(0.94f));
    panel.ballSelectPanel = selection.GetComponent<PanelGroup>();
    ui.Label(selection, "Shop Title", "Ball Shop", 100.0f, top, {0.0f, -90.0f}, {700.0f, 140.0f}, kGold, true);
    out.shopBackButton = &ui.PillButton(
        selection, "Shop Back", "Back", 50.0f, {0.0f, 1.0f}, {145.0f, -90.0f}, {210.0f, 100.0f}, kGreyButton,
        [] {
            if (MainMenu* m = Menu()) {
                m->ToggleBallSelect(false);
                m->ToggleMainMenuPanel(true);
            }
        },
        kText);
    out.cuboidCounts.emplace_back(&ui.CuboidCount(selection, "Shop Cuboids", {0.0f, 1.0f}, {60.0f, -260.0f}, 80.0f));
    GameObject& worn = ui.Rect("Shop Worn Ball", &selection, {1.0f, 1.0f}, {-60.0f, -250.0f}, {100.0f, 100.0f});
    Image& wornImage = ui.Picture(worn, sprites::Ball(0).c_str());
    wornImage.raycastTarget = false;
    out.ballImages.emplace_back(&wornImage);
    ui.Label(selection, "Worn Caption", "Wearing", 40.0f, {1.0f, 1.0f}, {-180.0f, -275.0f}, {260.0f, 60.0f}, kDim,
             false, Text::Align::Right);

    GameObject& grid = ui.Rect("Ball Grid", &selection, centre, {0.0f, 40.0f},
                               {kShopCell * kShopColumns, kShopCell * (kShopBalls / kShopColumns)}, kMiddle);
    for (int i = 0; i < kShopBalls; ++i) {
        const int column = i % kShopColumns;
        const int row = i / kShopColumns;
        const Vector2 cell{kShopCell * (static_cast<float>(column) + 0.5f),
                           -kShopCell * (static_cast<float>(row) + 0.5f)};
        // A locked slot under every button, so the grid reads as a grid while balls are missing.
        GameObject& slot = ui.Rect("Locked Slot", &grid, {0.0f, 1.0f}, cell, {kShopButton, kShopButton}, kMiddle);
        ui.Fill(slot, kLockedSlot, 24.0f).raycastTarget = false;
        ui.Label(slot, "Locked Mark", "?", 52.0f, centre, {0.0f, 0.0f}, {kShopButton, kShopButton}, kDim, true);
        GameObject& object =
            ui.Rect("Ball Button " + std::to_string(i), &grid, {0.0f, 1.0f}, cell, {kShopButton, kShopButton}, kMiddle);
        object.GetComponent<UiRect>()->sortingOrder = 1;
        Image& backing = ui.Fill(object, kBallNormal, 24.0f);
        BallButton& ballButton = object.AddComponent<BallButton>();
        ballButton.buttonSprite = &backing;
        ballButton.normalColor = kBallNormal;
        ballButton.equipedColor = kBallEquipped;
        ballButton.ballIndex = i;
        Button& button = object.AddComponent<Button>();
        Ref<BallButton> which(&ballButton);
        button.onClick = Clicking([which] {
            if (which) which->SetBall();
        });
        GameObject& ball =
            ui.Rect("Ball", &object, centre, {0.0f, 0.0f}, {kShopButton * 0.7f, kShopButton * 0.7f}, kMiddle);
        const std::string spriteName = sprites::Ball(i);
        Image& look = ui.Picture(ball, spriteName.c_str());
        look.raycastTarget = false;
    }

    // The buy button: its first text is the label the shop rewrites when all is owned.
    Ref<BallSelectPanel> shop(&panel);
    GameObject& buy = ui.Rect("Buy Button", &selection, {0.5f, 0.0f}, {0.0f, 150.0f}, {640.0f, 170.0f});
    ui.Fill(buy, kGold, 85.0f);
    Button& buyButton = buy.AddComponent<Button>();
    buyButton.onClick = Clicking([shop] {
        if (shop) shop->PurchaseBall();
    });
    ui.Label(buy, "Buy Label", "Buy a ball: " + std::to_string(kBallCost), 54.0f, centre, {-36.0f, 0.0f},
             {540.0f, 170.0f}, kInk, true);
    GameObject& price = ui.Rect("Buy Cuboid", &buy, {1.0f, 0.5f}, {-30.0f, 0.0f}, {60.0f, 60.0f});
    ui.Picture(price, sprites::kCuboid).raycastTarget = false;
    panel.purchaseBallButton = &buyButton;
    out.buyButton = &buyButton;
    ui.Label(selection, "Shop Hint", "Tap a ball you own to wear it", 42.0f, {0.5f, 0.0f}, {0.0f, 350.0f},
             {900.0f, 70.0f}, kDim);

    // The reveal: the new ball pops up between two orbiting trails.
    GameObject& reveal = ui.Screen("Ball Reveal", &screen, 1, false);
    ui.Fill(reveal, kBackdrop.WithAlpha(0.3f));
    // The trails orbit in the field behind the canvas: only a round window round them stays
    // clear, so the puck and the launchers stay out of the picture.
    GameObject& spotlight = ui.Rect("Reveal Spotlight", &reveal, centre, {0.0f, 0.0f}, {0.0f, 0.0f});
    spotlight.GetComponent<UiRect>()->stretch = true;
    Image& ground = ui.Picture(spotlight, sprites::kUiSpotlight, kBackdrop.WithAlpha(1.0f));
    ground.preserveAspect = false;  // it stretches with the canvas on tall screens
    ground.raycastTarget = false;
    panel.purchaseBallPanel = reveal.GetComponent<PanelGroup>();
    ui.Label(reveal, "Reveal Title", "New ball!", 110.0f, centre, {0.0f, 520.0f}, {900.0f, 160.0f}, kGold, true);
    GameObject& unlocked = ui.Rect("Unlocked Ball", &reveal, centre, {0.0f, 160.0f}, {300.0f, 300.0f}, kMiddle);
    panel.ballUnlockedImage = &ui.Picture(unlocked, sprites::Ball(0).c_str());
    panel.ballUnlockedImage->raycastTarget = false;
    Animator& pop = unlocked.AddComponent<Animator>();
    pop.AddState(content.assets.animation(states::kBallPurchased));
    panel.purchaseBallAnimator = &pop;
    out.collectButton = &ui.PillButton(reveal, "Collect Button", "Collect", 76.0f, centre, {0.0f, -360.0f},
                                       {560.0f, 170.0f}, kCyan, [shop] {
                                           if (shop) shop->CollectBall();
                                       });
    panel.ballCapsuleTrails.emplace_back(&OrbitingTrail(content, "Capsule Trail A", 0.0f, kCyan));
    panel.ballCapsuleTrails.emplace_back(&OrbitingTrail(content, "Capsule Trail B", Mathf::PI, kMagenta));

    GameObject& sounds = ui.scene().CreateObject("Shop Sounds", &screen.transform());
    panel.unlockSound2 = &Sound(content, sounds, "Unlock Sound 2", game::sounds::kPurchase);
    panel.unlockSound = &Sound(content, sounds, "Unlock Sound", "sfx/pickup/shift");
}

}  // namespace

// ---------------------------------------------------------------------------------------------

PlayerCamera* AttachCameraShaker(SceneContent& content) {
    GameObject* camera = content.engine.scene().Find("Main Camera");
    if (!camera) return nullptr;
    Animator& animator = camera->AddComponent<Animator>();
    for (const char* state : {states::kShake1, states::kShake2, states::kBigShake})
        animator.AddState(content.assets.animation(state));
    PlayerCamera& shaker = camera->AddComponent<PlayerCamera>();
    shaker.animator = &animator;
    return &shaker;
}

MenuObjects BuildMenus(SceneContent& content) {
    Engine& engine = content.engine;
    Scene& scene = engine.scene();
    AudioMixer& mixer = engine.audio().mixer();
    MenuObjects out;
    UiBuilder ui(content);

    // The behaviours behind the screens.
    GameObject& menus = scene.CreateObject("Menus");
    MainMenu& menu = menus.AddComponent<MainMenu>();
    GameplayHud& hud = menus.AddComponent<GameplayHud>();
    hud.audioMixer = &mixer;
    out.mainMenu = &menu;
    out.gameplayHud = &hud;

    GameObject& timeObject = scene.CreateObject("Time Manager");
    TimeManager& timeManager = timeObject.AddComponent<TimeManager>();
    timeManager.gameplayHud = &hud;
    timeManager.masterAudio = &mixer;
    out.timeManager = &timeManager;

    AudioManager& music = BuildMusic(content);
    out.audioManager = &music;
    MusicLayerCue& cue = music.gameObject().AddComponent<MusicLayerCue>();
    cue.audioManager = &music;

    AdsManager& ads = scene.CreateObject("Ads Manager").AddComponent<AdsManager>();
    ads.config.gameId = "puckbreak";
    ads.config.testMode = false;
    ads.config.regularPlacementId = "video";
    ads.config.rewardedPlacementId = "rewardedVideo";
    AdPlayer& adPlayer = scene.CreateObject("Ad Player").AddComponent<AdPlayer>();
    adPlayer.cuboidsRewarded = kCuboidsPerAdvert;
    out.adPlayer = &adPlayer;

    out.buttonClickSound = &Sound(content, menus, "Button Click", sounds::kClick);
    out.gameOverSounds.emplace_back(&Sound(content, menus, "Game Over Sound", sounds::kGameOver));

    // The screens, from the bottom of the draw order up.
    BuildHudScreens(ui, hud, out);
    BuildMainMenuScreen(ui, menu, out, adPlayer);
    BuildGameOverScreen(content, ui, menu, out);
    BuildShopScreen(content, ui, menu, out);
    Button& tutorialNext = BuildTutorialScreen(ui, menu, out);
    out.ballSelectPanel->ballImages = out.ballImages;

    out.mutedSFXSprite = content.assets.sprite(sprites::kUiSfxOff);
    out.unmutedSFXSprite = content.assets.sprite(sprites::kUiSfxOn);
    out.mutedMusicSprite = content.assets.sprite(sprites::kUiMusicOff);
    out.unmutedMusicSprite = content.assets.sprite(sprites::kUiMusicOn);

    MenuKeys& keys = menus.AddComponent<MenuKeys>();
    keys.mainMenu = &menu;
    keys.gameplayHud = &hud;
    keys.playButton = out.playButton;
    keys.mainButtons = {
        {out.ballSelectPanel->purchaseBallPanel, out.collectButton},
        {menu.tutorialPanel, &tutorialNext},
        {menu.ballSelectPanel, out.buyButton},
        {hud.pauseMenuPanelSet, out.resumeButton},
        {menu.gameOverPanel, out.playAgainButton},
        {menu.mainMenuPanel, out.playButton},
    };
    keys.tutorialCloseButton = out.tutorialCloseButton;
    keys.shopBackButton = out.shopBackButton;
    keys.collectButton = out.collectButton;
    keys.ballSelectPanel = out.ballSelectPanel;

    // A first launch, with no record stored yet, opens on the tutorial.
    menu.showTutorialAtStart =
        SaveManager::StoredText(engine.prefs(), kSaveKey).kind == engine::PreferenceRead::Kind::Missing;
    out.menuKeys = &keys;
    return out;
}

void WireMenus(const MenuObjects& menus, GameManager& controller) { static_cast<MenuLinks&>(controller) = menus; }

}  // namespace game
