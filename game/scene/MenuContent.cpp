/*
 * Builds the game's canvas screens in code and hangs the behaviours that drive them on one "Menus"
 * object. BuildMenus is the entry: it creates the behaviours first, then runs one builder per
 * screen, and each builder stores panels in its behaviour and shared controls in a single
 * MenuObjects. Lists such as the mute icons, cuboid counts and ball images grow from screen to
 * screen, so the steps that read them come after the last builder. Button handlers look their
 * target up when pressed, through GameManager::Instance or a captured Ref. WireMenus finally
 * copies the collected links into the controller.
 */
#include "game/scene/MenuContent.h"

#include <cmath>
#include <memory>
#include <string>

#include "game/Names.h"
#include "game/audio_fx/AdPlayer.h"
#include "game/audio_fx/AudioManager.h"
#include "game/audio_fx/TimeManager.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scene/AssetNames.h"
#include "game/scene/AudioFxContent.h"
#include "game/scene/BallContent.h"
#include "game/scene/EffectParts.h"
#include "game/scene/SceneContent.h"
#include "game/scene/UiBuilder.h"
#include "game/ui/BallButton.h"
#include "game/ui/BallSelectPanel.h"
#include "game/ui/EffectBars.h"
#include "game/ui/FocusRing.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuKeys.h"
#include "game/ui/PickupNotice.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/StageNotices.h"
#include "game/ui/StatsMenu.h"
#include "platform/Engine.h"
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
using namespace menu_look;

namespace {

// ---- draw order of the screens, lowest first ----
constexpr int kHudOrder = 10;
// Above the in-game display, which stays under the pause menu, and below the main menu and
// everything that comes after it.
constexpr int kPauseOrder = 20;
constexpr int kMenuOrder = 30;
constexpr int kGameOverOrder = 40;
// The shop button hides the main menu before the shop opens, and the shop's Back button shows it
// again, so these two orders seldom meet. The tutorial's order matters more, since its button
// leaves the main menu open.
constexpr int kShopOrder = 50;
// The tutorial opens over the main menu, which stays shown beneath it, so this has to remain above
// kMenuOrder.
constexpr int kTutorialOrder = 60;
// Highest of all the top-level screens: the ring has to show on whichever of them is open, so a
// new screen needs an order below this one.
constexpr int kFocusRingOrder = 90;

/// The focus ring's colour: bright on every screen's ground and on every button's colour.
constexpr Color kFocus{1.0f, 1.0f, 1.0f, 0.95f};

/// The top middle of a parent, where headings hang from.
constexpr Vector2 kTop{0.5f, 1.0f};
/// The bottom middle of a parent, where the main controls of a card stand.
constexpr Vector2 kBottom{0.5f, 0.0f};

/// The shortest side a control gets, reference pixels: a fingertip's 44 px on the narrowest
/// phone (360 px across, a third of the canvas's width), with a little to spare.
constexpr float kFingerSide = 140.0f;

// Finds the menu at the moment of a press, because the handlers are made before WireMenus gives
// the controller its links. The result is null while there is no controller or no linked menu, so
// each handler tests it before use.
MainMenu* Menu() { return GameManager::Instance ? GameManager::Instance->mainMenu.get() : nullptr; }

/// A sound of the menus on a child object of its own.
AudioSource& Sound(SceneContent& content, GameObject& parent, const char* name, const char* clip) {
    return AddSound(content.engine.scene().CreateObject(name, &parent.transform()), content, clip);
}

// ---------------------------------------------------------------------------------------------
// The screens

struct SwitchImages {
    // The icon picture inside the button rather than the button itself. These pointers end up in
    // the lists that go with the muted and unmuted sprites set in BuildMenus.
    Image* sfx = nullptr;
    Image* music = nullptr;
};

/// A pair of mute buttons.
struct MuteButtonsDef {
    /// Start of the buttons' names: "<prefix> SFX Mute" and "<prefix> Music Mute".
    std::string prefix{};
    /// Point of the parent the pair is placed from, as fractions of the parent's size.
    Vector2 anchor = kMiddle;
    /// Offset of the pair's middle from the anchor, reference pixels.
    Vector2 position{0.0f, 0.0f};
    /// Diameter of each button, reference pixels.
    float size = 0.0f;
};

/// The two mute buttons side by side.
SwitchImages MuteButtons(UiBuilder& ui, GameObject& parent, const MuteButtonsDef& def) {
    // The gap is 35% of a button, and each button moves half a button plus half a gap away from
    // the pair's middle, which keeps the pair centred on def.position. At a size of 140 the gap is
    // 49 and the offset 94.5, so the main menu's pair at x = -200 gets its buttons at -294.5 and
    // -105.5.
    const float gap = def.size * 0.35f;
    const float offset = (def.size + gap) * 0.5f;
    // Both buttons are built with the "on" picture. The handlers capture nothing and go through
    // GameManager::Instance, so they can be made before the controller knows about these buttons.
    const IconButtonParts sfx = ui.IconButton(parent, {.name = def.prefix + " SFX Mute",
                                                       .icon = sprites::kUiSfxOn,
                                                       .anchor = def.anchor,
                                                       .position = {def.position.x - offset, def.position.y},
                                                       .size = def.size,
                                                       .color = kCyan,
                                                       .onClick = [] {
                                                           if (GameManager::Instance)
                                                               GameManager::Instance->ToggleSFXMute(false);
                                                       }});
    const IconButtonParts music = ui.IconButton(parent, {.name = def.prefix + " Music Mute",
                                                         .icon = sprites::kUiMusicOn,
                                                         .anchor = def.anchor,
                                                         .position = {def.position.x + offset, def.position.y},
                                                         .size = def.size,
                                                         .color = kCyan,
                                                         .onClick = [] {
                                                             if (GameManager::Instance)
                                                                 GameManager::Instance->ToggleMusicMute(false);
                                                         }});
    // The parts hold references to the icons, so these addresses belong to the images in the scene
    // and stay good after the two local structs are gone.
    return {&sfx.icon, &music.icon};
}

// Builds the start screen, the one top-level screen here that asks to be shown from the beginning.
// The panel and the level button go into `menu`, and what the controller or the key handling needs
// goes into `out`. The advert player has to exist already, because its reward is written into a
// button's label.
void BuildMainMenuScreen(UiBuilder& ui, MainMenu& menu, MenuObjects& out, AdPlayer& adPlayer) {
    GameObject& screen = ui.Screen({.name = "Main Menu", .order = kMenuOrder, .shown = true});
    ui.Fill(screen, {.color = kBackdrop.WithAlpha(1.0f)});  // the resting puck must not glow through the controls
    menu.mainMenuPanel = screen.GetComponent<PanelGroup>();

    ui.Label(screen, {.name = "Title",
                      .text = "PUCKBREAK",
                      .fontSize = 132.0f,
                      .position = {0.0f, 600.0f},
                      .size = {1040.0f, 200.0f},
                      .color = kCyan,
                      .bold = true});
    ui.Label(screen, {.name = "Tagline",
                      .text = "Break every block. Keep every ball.",
                      .fontSize = 46.0f,
                      .position = {0.0f, 470.0f},
                      .size = {1000.0f, 80.0f},
                      .color = kDim});

    GameObject& ball = ui.Rect(screen, {.name = "Menu Ball", .position = {0.0f, 300.0f}, .size = {170.0f, 170.0f}});
    // Starts with ball look 0. The image joins out.ballImages at the end of this builder, next to
    // the shop's worn ball, so that both can be changed together when another look is put on.
    Image& ballImage = ui.Picture(ball, sprites::Ball(0).c_str());
    // Pictures that only decorate give up touches, so they don't take a press from a control.
    ballImage.raycastTarget = false;

    Button& play = ui.PillButton(screen, {.name = "Play Button",
                                          .text = "Play",
                                          .fontSize = 100.0f,
                                          .position = {0.0f, 80.0f},
                                          .size = {660.0f, 200.0f},
                                          .color = kCyan,
                                          .onClick = [] {
                                              if (MainMenu* m = Menu()) m->Play();
                                          }});
    // BuildMenus makes this the main control of the menu panel for keys and pads, and a starting
    // place of the focus ring.
    out.playButton = &play;

    // The mode button, with the mode's best beside it.
    Button& mode = ui.PillButton(screen, {.name = "Mode Button",
                                          .text = "Classic",
                                          .fontSize = 64.0f,
                                          .position = {-150.0f, -140.0f},
                                          .size = {420.0f, kFingerSide},
                                          .color = kMagenta,
                                          .onClick = [] {
                                              if (GameManager::Instance) GameManager::Instance->ToggleGamemode();
                                          }});
    // Hands out the caption that PillButton made inside the button, so the mode's name can be
    // rewritten there. "Classic" is only its first text.
    out.gamemodeButtonText = mode.gameObject().GetComponentInChildren<Text>();
    // Shares the row with the mode button: 420 wide round x = -150 reaches to 60, and 300 wide
    // round 230 begins at 80, which leaves 20 pixels between them. The level and shop buttons
    // below repeat the same two columns, as do Daily and Watch.
    GameObject& best = ui.Rect(screen, {.name = "Best", .position = {230.0f, -140.0f}, .size = {300.0f, kFingerSide}});
    ui.Label(best, {.name = "Best Caption",
                    .text = "BEST",
                    .fontSize = 40.0f,
                    .anchor = kTop,
                    .size = {300.0f, 50.0f},
                    .color = kDim,
                    .bold = true});
    out.highscore = &ui.Label(best, {.name = "Best Score",
                                     .text = "0",
                                     .fontSize = 66.0f,
                                     .anchor = kBottom,
                                     .size = {300.0f, 84.0f},
                                     .color = kText,
                                     .bold = true});
    // The menu behaviour and the controller's links hold the same label, so there is one text for
    // the best score, whichever of them writes it.
    menu.highscore = out.highscore;

    // The starting level and the shop.
    Button& level = ui.PillButton(screen, {.name = "Level Button",
                                           .text = "",
                                           .fontSize = 56.0f,
                                           .position = {-150.0f, -310.0f},
                                           .size = {420.0f, kFingerSide},
                                           .color = kGreyButton,
                                           .onClick = [] {
                                               if (GameManager::Instance) GameManager::Instance->ToggleLevelToStart();
                                           }});
    menu.levelButton = &level;
    // The button gets its caption restyled instead of a plain centred text, since the level number
    // has to share the pill with it. This relies on PillButton making its label even when the text
    // is empty.
    Text* levelCaption = level.gameObject().GetComponentInChildren<Text>();
    levelCaption->text = "Level";
    levelCaption->color = kText;
    levelCaption->alignment = Text::Align::Left;
    UiRect* captionRect = levelCaption->gameObject().GetComponent<UiRect>();
    // A width of 300 centred 30 left of the button's middle puts the caption's left edge at -180,
    // which is 30 pixels inside the button's own edge at -210. Left alignment then keeps the word
    // clear of the number at the right end.
    captionRect->size = {300.0f, kFingerSide};
    captionRect->position = {-30.0f, 0.0f};
    // The number is a text of its own beside the caption, so changing the level rewrites only the
    // digits. It hangs 50 pixels in from the right edge and is right-aligned, so longer numbers
    // grow towards the caption.
    out.devButtonText = &ui.Label(level.gameObject(), {.name = "Level Number",
                                                       .text = "1",
                                                       .fontSize = 72.0f,
                                                       .anchor = {1.0f, 0.5f},
                                                       .position = {-50.0f, 0.0f},
                                                       .size = {120.0f, kFingerSide},
                                                       .color = kGold,
                                                       .bold = true,
                                                       .align = Text::Align::Right});
    Button& shop = ui.PillButton(screen, {.name = "Shop Button",
                                          .text = "Balls",
                                          .fontSize = 60.0f,
                                          .position = {230.0f, -310.0f},
                                          .size = {300.0f, kFingerSide},
                                          .color = kGold,
                                          .onClick = [] {
                                              // The shop takes the menu's place, so the reveal
                                              // can show the field behind it.
                                              if (MainMenu* m = Menu()) {
                                                  // The two calls belong together, and the shop's Back
                                                  // button makes the opposite pair. Leaving out either
                                                  // one would show both screens at once or neither.
                                                  m->ToggleMainMenuPanel(false);
                                                  m->ToggleBallSelect(true);
                                              }
                                          }});
    out.shopButton = &shop;

    // Sound switches and the tutorial.
    SwitchImages mutes =
        MuteButtons(ui, screen, {.prefix = "Menu", .position = {-200.0f, -490.0f}, .size = kFingerSide});
    // Lists, because the pause menu has a pair of mute buttons too: BuildHudScreens has already
    // added its icons to them. Whoever changes the muted state has to go through each entry, or
    // the two screens would disagree.
    out.muteSFXImages.emplace_back(mutes.sfx);
    out.muteMusicImages.emplace_back(mutes.music);
    ui.PillButton(screen, {.name = "Tutorial Button",
                           .text = "How to play",
                           .fontSize = 50.0f,
                           .position = {190.0f, -490.0f},
                           .size = {400.0f, kFingerSide},
                           .color = kGreyButton,
                           .labelColor = kText,
                           .onClick = [] {
                               if (MainMenu* m = Menu()) m->ToggleTutorialPanel(true);
                           }});

    // The balance, and a rewarded advert to raise it by the advert player's reward.
    out.cuboidCounts.emplace_back(
        &ui.CuboidCount(screen, {.name = "Menu Cuboids", .position = {-400.0f, -680.0f}, .height = 80.0f}));
    // The handler lives on after this function returns, so it captures a Ref by value, and the
    // test inside it skips the press if the advert player no longer exists.
    Ref<AdPlayer> player(&adPlayer);
    // The reward is read once, while the label is built, so cuboidsRewarded must have its final
    // value by now. A later change would alter the reward but not the number on the button.
    Button& advert = ui.PillButton(screen, {.name = "Advert Button",
                                            .text = "Watch advert: +" + std::to_string(adPlayer.cuboidsRewarded),
                                            .fontSize = 46.0f,
                                            .position = {190.0f, -680.0f},
                                            .size = {540.0f, kFingerSide},
                                            .color = kGold,
                                            .onClick = [player] {
                                                if (player) player->PlayRewardedAd();
                                            }});
    out.advertButton = &advert;
    // First of two entries. The shop builder adds the worn ball, and BuildMenus copies the
    // finished list into the shop's panel.
    out.ballImages.emplace_back(&ballImage);

    // The day's challenge: the same Classic game for every player today.
    ui.PillButton(screen, {.name = "Daily Button",
                           .text = "Daily",
                           .fontSize = 60.0f,
                           .position = {-150.0f, -840.0f},
                           .size = {420.0f, kFingerSide},
                           .color = kMagenta,
                           .onClick = [] {
                               if (MainMenu* m = Menu()) m->PlayDaily();
                           }});
    // The best game of the selected mode, played back.
    ui.PillButton(screen, {.name = "Watch Button",
                           .text = "Watch",
                           .fontSize = 56.0f,
                           .position = {230.0f, -840.0f},
                           .size = {300.0f, kFingerSide},
                           .color = kGreyButton,
                           .labelColor = kText,
                           .onClick = [] {
                               if (GameManager::Instance) GameManager::Instance->WatchBest();
                           }});
}

// Builds the cards as nested screens of which one is shown at a time, and the Back, Next and Close
// buttons that share the page through shared pointers. With `keysCard` false the keyboard card is
// dropped and the numbering closes up, giving five cards instead of six. Returns the Next button,
// which BuildMenus makes the screen's main control for keys and pads.
Button& BuildTutorialScreen(UiBuilder& ui, MainMenu& menu, MenuObjects& out, bool keysCard) {
    struct Card {
        const char* title;
        const char* body;
        bool keys;  // about the keyboard and pads: left out where fingers are the way to play
    };
    // Static, so the card pointers collected below and the texts they lead to don't depend on this
    // call's stack.
    static constexpr Card kCards[] = {
        {"Steer the puck", "Touch the lower half of the screen and drag. The puck follows your finger.", false},
        {"Keep the balls up",
         "Bounce every ball back with the puck. Losing every ball costs a life; with no "
         "life left the game is over.",
         false},
        {"Flick to hit harder",
         "A ball only bounces back as high as it fell. Flick the puck up into the ball to hit "
         "harder and send it up to the barrier.",
         false},
        {"Break through",
         "Clear the blocks, then hit the weakened barrier at the top to reach the next level. "
         "In Survival the rows keep coming: keep them off the red line.",
         false},
        {"Catch the drops",
         "Powerups split, phase and slow the balls or arm your puck. Dodge the boulders. "
         "Gold cuboids buy new balls in the shop.",
         false},
        {"Keys and gamepads",
         "Arrows or A D W S steer the puck; Esc pauses. In menus, arrows or Tab move the ring, "
         "Enter or Space presses, Esc goes back. Pads: stick or D-pad, A presses, B goes back, "
         "Start pauses.",
         true},
    };

    GameObject& screen = ui.Screen({.name = "Tutorial", .order = kTutorialOrder});
    ui.Fill(screen, {.color = kBackdrop.WithAlpha(1.0f)});  // the cards read best on a plain ground
    menu.tutorialPanel = screen.GetComponent<PanelGroup>();

    // The cards are filtered before any is built, so the step text counts only what will be shown:
    // "1 / 6" with the keyboard card and "1 / 5" without it.
    std::vector<const Card*> shownCards;
    for (const Card& card : kCards)
        if (keysCard || !card.keys) shownCards.push_back(&card);
    const int cardCount = static_cast<int>(shownCards.size());

    // Held by shared pointer because the button handlers need the list after this function has
    // returned. They capture the pointer and not a copy, so all of them see the same cards.
    auto cards = std::make_shared<std::vector<Ref<PanelGroup>>>();
    for (int i = 0; i < cardCount; ++i) {
        // Each card is a screen nested in the tutorial, which gives it a PanelGroup of its own to
        // show and hide. Only the first starts shown, in agreement with the show(0) at the end of
        // the builder.
        GameObject& card = ui.Screen(screen, {.name = "Tutorial Card " + std::to_string(i + 1), .shown = i == 0});
        GameObject& box =
            ui.Rect(card, {.name = "Card Box", .position = {0.0f, 120.0f}, .size = {920.0f, 900.0f}, .pivot = kMiddle});
        ui.Fill(box, {.color = kCard, .cornerRadius = 48.0f});
        ui.Label(box, {.name = "Card Step",
                       .text = std::to_string(i + 1) + " / " + std::to_string(cardCount),
                       .fontSize = 44.0f,
                       .anchor = kTop,
                       .position = {0.0f, -50.0f},
                       .size = {800.0f, 70.0f},
                       .color = kDim});
        ui.Label(box, {.name = "Card Title",
                       .text = shownCards[static_cast<size_t>(i)]->title,
                       .fontSize = 80.0f,
                       .anchor = kTop,
                       .position = {0.0f, -150.0f},
                       .size = {860.0f, 120.0f},
                       .color = kCyan,
                       .bold = true});
        ui.Label(box, {.name = "Card Body",
                       .text = shownCards[static_cast<size_t>(i)]->body,
                       .fontSize = 54.0f,
                       .anchor = kBottom,
                       .position = {0.0f, 120.0f},
                       .size = {800.0f, 520.0f},
                       .color = kText});
        cards->emplace_back(card.GetComponent<PanelGroup>());
    }

    // Back and Next page through the cards. The first card has nowhere to go back to, so it
    // shows no Back; on the last card Next reads "Got it" and is the one way out, so Close
    // steps aside there.
    auto page = std::make_shared<int>(0);
    // `show` has to exist before the buttons whose handlers call it, yet it also changes those
    // buttons. The shared slots break the circle: they are captured empty and filled as each
    // button is made, and `show` tests each one before using it.
    auto nextLabel = std::make_shared<Ref<Text>>();
    auto backButton = std::make_shared<Ref<GameObject>>();
    auto closeButton = std::make_shared<Ref<GameObject>>();
    // Turns to the card at `index` and brings the three buttons in line with it. The index isn't
    // checked here: one outside the list would hide every card, so the callers keep it between 0
    // and the last card.
    auto show = [cards, page, nextLabel, backButton, closeButton](int index) {
        *page = index;
        // With five cards, index 4 is the last one, since 4 + 1 reaches the size. Next then reads
        // "Got it" and Close is switched off, while index 3 still shows both "Next" and Close.
        const bool last = index + 1 >= static_cast<int>(cards->size());
        if (Text* label = nextLabel->get()) label->text = last ? "Got it" : "Next";
        if (GameObject* back = backButton->get()) back->SetActive(index > 0);
        if (GameObject* close = closeButton->get()) close->SetActive(!last);
        // Goes through the whole list instead of hiding only the previous card, so the result is
        // one shown card whatever was shown before. A card that is gone is skipped.
        for (int i = 0; i < static_cast<int>(cards->size()); ++i) {
            PanelGroup* group = (*cards)[static_cast<size_t>(i)].get();
            if (!group) continue;
            if (i == index)
                group->Show();
            else
                group->Hide();
        }
    };
    // The handler reads the same shared number that `show` writes, so it steps from the card on
    // display. On the first card it stays at 0, which also covers a press that arrives there
    // although the button is switched off.
    Button& back = ui.PillButton(screen, {.name = "Tutorial Back",
                                          .text = "Back",
                                          .fontSize = 56.0f,
                                          .position = {-240.0f, -500.0f},
                                          .size = {340.0f, kFingerSide},
                                          .color = kGreyButton,
                                          .labelColor = kText,
                                          .onClick = [show, page] { show(*page > 0 ? *page - 1 : 0); }});
    *backButton = &back.gameObject();
    Button& next = ui.PillButton(screen, {.name = "Tutorial Next",
                                          .text = "Next",
                                          .fontSize = 56.0f,
                                          .position = {240.0f, -500.0f},
                                          .size = {340.0f, kFingerSide},
                                          .color = kCyan,
                                          .onClick = [show, page, cards] {
                                              // Next has two roles: before the last card it steps
                                              // on and returns, and on the last card it falls
                                              // through to the closing code below.
                                              if (*page + 1 < static_cast<int>(cards->size())) {
                                                  show(*page + 1);
                                                  return;
                                              }
                                              // Rewinds before the panel closes, so the tutorial
                                              // begins at the first card when it is opened again.
                                              // Close does the same for a reader who leaves
                                              // halfway.
                                              show(0);
                                              if (MainMenu* m = Menu()) m->ToggleTutorialPanel(false);
                                          }});
    *nextLabel = next.gameObject().GetComponentInChildren<Text>();
    Button& close = ui.PillButton(screen, {.name = "Tutorial Close",
                                           .text = "Close",
                                           .fontSize = 50.0f,
                                           .position = {0.0f, -700.0f},
                                           .size = {300.0f, kFingerSide},
                                           .color = kGreyButton,
                                           .labelColor = kText,
                                           .onClick = [show] {
                                               show(0);
                                               if (MainMenu* m = Menu()) m->ToggleTutorialPanel(false);
                                           }});
    *closeButton = &close.gameObject();
    out.tutorialCloseButton = &close;
    // Must come after all three slots are filled. Called earlier, it would skip the missing
    // buttons, and Back would stay visible on the first card.
    show(0);
    return next;
}

// Builds the panel shown after a game. The score, best and daily texts are stored in `menu`, while
// the two buttons in the box go into `out` for the keys and the focus ring. The texts given here
// are only what the labels hold until they are rewritten.
void BuildGameOverScreen(SceneContent& content, UiBuilder& ui, MainMenu& menu, MenuObjects& out) {
    GameObject& screen = ui.Screen({.name = "Game Over", .order = kGameOverOrder});
    ui.Fill(screen, {.color = kBackdrop});
    menu.gameOverPanel = screen.GetComponent<PanelGroup>();
    // The panel drops in when it opens.
    Animator& animator = screen.AddComponent<Animator>();
    // Only registers the clip with the animator. Nothing in this builder starts it, unlike the
    // shop's trails, which play from the moment they are made.
    animator.AddState(content.assets.animation(states::kGameOverLoad));

    GameObject& box = ui.Rect(
        screen, {.name = "Game Over Box", .position = {0.0f, 80.0f}, .size = {900.0f, 1000.0f}, .pivot = kMiddle});
    ui.Fill(box, {.color = kCard, .cornerRadius = 56.0f});
    ui.Label(box, {.name = "Game Over Title",
                   .text = "GAME OVER",
                   .fontSize = 96.0f,
                   .anchor = kTop,
                   .position = {0.0f, -70.0f},
                   .size = {860.0f, 130.0f},
                   .color = kMagenta,
                   .bold = true});
    menu.scoreInfoText = &ui.Label(box, {.name = "Score Caption",
                                         .text = "You Scored",
                                         .fontSize = 64.0f,
                                         .anchor = kTop,
                                         .position = {0.0f, -250.0f},
                                         .size = {860.0f, 100.0f},
                                         .color = kDim});
    menu.scoreText = &ui.Label(box, {.name = "Final Score",
                                     .text = "0",
                                     .fontSize = 190.0f,
                                     .anchor = kTop,
                                     .position = {0.0f, -325.0f},
                                     .size = {860.0f, 190.0f},
                                     .color = kText,
                                     .bold = true});
    // The rows hang from the top of the box, each at its own fixed depth: the score starts 325
    // down and is 190 tall, so it ends at 515, this row runs from 512 to 584, and the daily line
    // begins at 586. They are packed closely, so making one taller means moving those beneath it.
    menu.bestText = &ui.Label(box, {.name = "Final Best",
                                    .text = "Best 0",
                                    .fontSize = 56.0f,
                                    .anchor = kTop,
                                    .position = {0.0f, -512.0f},
                                    .size = {860.0f, 72.0f},
                                    .color = kGold,
                                    .bold = true});
    // Starts empty, so the row takes up its room in the box without showing anything until a text
    // is set.
    menu.dailyText = &ui.Label(box, {.name = "Daily Share Line",
                                     .text = "",
                                     .fontSize = 30.0f,
                                     .anchor = kTop,
                                     .position = {0.0f, -586.0f},
                                     .size = {860.0f, 40.0f},
                                     .color = kDim});
    Button& again = ui.PillButton(box, {.name = "Play Again Button",
                                        .text = "Play again",
                                        .fontSize = 76.0f,
                                        .anchor = kBottom,
                                        .position = {0.0f, 280.0f},
                                        .size = {620.0f, 170.0f},
                                        .color = kCyan,
                                        .onClick = [] {
                                            if (MainMenu* m = Menu()) m->Play();
                                        }});
    Button& back = ui.PillButton(box, {.name = "Main Menu Button",
                                       .text = "Main menu",
                                       .fontSize = 58.0f,
                                       .anchor = kBottom,
                                       .position = {0.0f, 120.0f},
                                       .size = {460.0f, kFingerSide},
                                       .color = kGreyButton,
                                       .labelColor = kText,
                                       .onClick = [] {
                                           if (MainMenu* m = Menu()) m->BackToMainMenu();
                                       }});
    // A child of the screen and not of the box. The box is 1000 tall round y = 80 and so ends at
    // -420, and this button's top edge is at -490, which leaves it standing clear below the card.
    ui.PillButton(screen, {.name = "Watch Best Button",
                           .text = "Watch best game",
                           .fontSize = 50.0f,
                           .position = {0.0f, -560.0f},
                           .size = {520.0f, kFingerSide},
                           .color = kGreyButton,
                           .labelColor = kText,
                           .onClick = [] {
                               if (GameManager::Instance) GameManager::Instance->WatchBest();
                           }});
    out.playAgainButton = &again;
    out.mainMenuButton = &back;
}

/// What the puck caught, named over it for a moment, and a row of the timed effects in force,
/// each with a draining bar, over the bottom strip.
void BuildPickupDisplay(UiBuilder& ui, GameObject& display, MenuObjects& out, const HudDef& def) {
    // Has the highest order of the screens nested in the display: the hints use 1, the effect
    // groups and the stage banner 2. The name of a pickup therefore stays readable over any of
    // them.
    GameObject& noticeScreen = ui.Screen(display, {.name = "Pickup Notice", .order = 3});
    // Anchored to the canvas's lower left corner, with the pivot in the middle of its own bottom
    // edge. A position given to `place` is thus the point the notice stands on, counted from that
    // corner, and the box is centred over it.
    GameObject& noticeBox = ui.Rect(noticeScreen, {.name = "Pickup Notice Box",
                                                   .anchor = {0.0f, 0.0f},
                                                   .size = {def.noticeWidth, def.noticeSize * 1.5f},
                                                   .pivot = Vector2{0.5f, 0.0f}});
    PickupNotice& notice = display.AddComponent<PickupNotice>();
    notice.panel = noticeScreen.GetComponent<PanelGroup>();
    notice.place = noticeBox.GetComponent<UiRect>();
    notice.label = &ui.Label(noticeBox, {.name = "Pickup Name",
                                         .text = "",
                                         .fontSize = def.noticeSize,
                                         .size = {def.noticeWidth, def.noticeSize * 1.5f},
                                         .color = kGold,
                                         .bold = true});
    // The puck and the names of its modes aren't known to this builder. BuildMainScene fills them
    // in through this link once the playfield exists, and does the same for the effect bars.
    out.pickupNotice = &notice;

    EffectBars& bars = display.AddComponent<EffectBars>();
    // The first place lies one gap in from the left edge and one gap above the strip. The step is
    // a group's width plus a gap, so places follow each other with that gap between them: a width
    // of 200 and a gap of 10, for instance, give a step of 210.
    bars.firstPlace = {def.effectGap, def.stripHeight + def.effectGap};
    bars.step = def.effectWidth + def.effectGap;
    struct Look {
        EffectBars::Effect effect;
        const char* name;
        const char* icon;
        Color color;
    };
    // One row for each effect, and each becomes a complete group below. The enumerator stored with
    // the group is what ties it to its effect, so the order of the rows isn't what identifies
    // them.
    const Look looks[] = {
        {EffectBars::Effect::Gun, "Gun", "pickup/gun", kMagenta},
        {EffectBars::Effect::Phase, "Phase", "pickup/phase", kCyan},
        {EffectBars::Effect::Slowmotion, "Slow Motion", "pickup/slowmo", kGold},
        {EffectBars::Effect::PuckMode, "Puck Mode", "pickup/shift", kText},
    };
    const float height = def.effectHeight;
    // What remains for the bar beside the icon, which fills a square at the left end. The bar
    // starts at height + 2 and ends 10 pixels before the group's right end: a group 200 wide and
    // 50 high, for instance, gets a bar of 138 that runs from 52 to 190.
    const float barWidth = def.effectWidth - height - 12.0f;
    for (const Look& look : looks) {
        // Each effect has a screen of its own, so one can be shown or hidden without the others,
        // and its place is moved separately through the UiRect inside it.
        GameObject& group = ui.Screen(display, {.name = std::string(look.name) + " Effect", .order = 2});
        GameObject& place = ui.Rect(group, {.name = std::string(look.name) + " Effect Place",
                                            .anchor = {0.0f, 0.0f},
                                            .size = {def.effectWidth, height},
                                            .pivot = Vector2{0.0f, 0.0f}});
        // All four images of a group let touches through. The row lies low on the screen, where
        // fingers drag the puck, and an image that took touches there would interrupt the
        // steering.
        ui.Fill(place, {.color = kCard.WithAlpha(0.7f), .cornerRadius = height * 0.5f}).raycastTarget = false;
        GameObject& icon = ui.Rect(place, {.name = std::string(look.name) + " Effect Icon",
                                           .anchor = {0.0f, 0.5f},
                                           .position = {4.0f, 0.0f},
                                           .size = {height - 8.0f, height - 8.0f}});
        ui.Picture(icon, look.icon).raycastTarget = false;
        GameObject& track = ui.Rect(place, {.name = std::string(look.name) + " Effect Track",
                                            .anchor = {0.0f, 0.5f},
                                            .position = {height + 2.0f, 0.0f},
                                            .size = {barWidth, def.effectBar}});
        ui.Fill(track, {.color = kDim.WithAlpha(0.35f), .cornerRadius = def.effectBar * 0.5f}).raycastTarget = false;
        // Anchored to the track's left end, so the bar drains towards the icon when its width
        // shrinks. It starts as wide as the track.
        GameObject& fill = ui.Rect(track, {.name = std::string(look.name) + " Effect Fill",
                                           .anchor = {0.0f, 0.5f},
                                           .size = {barWidth, def.effectBar}});
        ui.Fill(fill, {.color = look.color, .cornerRadius = def.effectBar * 0.5f}).raycastTarget = false;
        // fullWidth is kept beside the rectangle because the fill's own width changes while the
        // bar drains. A remaining share has to be taken of this fixed value and not of the current
        // width.
        bars.bars.push_back({.effect = look.effect,
                             .group = group.GetComponent<PanelGroup>(),
                             .place = place.GetComponent<UiRect>(),
                             .fill = fill.GetComponent<UiRect>(),
                             .fullWidth = barWidth});
    }
    out.effectBars = &bars;
}

// Builds two top-level screens, the in-game display and the pause menu, and stores their panels in
// `hud`. BuildMenus runs it first, so its cuboid count and mute icons are the first entries of the
// shared lists.
void BuildHudScreens(UiBuilder& ui, GameplayHud& hud, MenuObjects& out, const HudDef& def) {
    // The in-game display. The top of the field belongs to the blocks and the barrier, so the
    // score and the level sit along the bottom edge, under the puck's lowest reach and beside
    // the health row; the balance and the pause control keep to the top corners, beside the
    // widest rows of blocks.
    GameObject& display = ui.Screen({.name = "Player HUD", .order = kHudOrder});
    hud.playerHudPanelSet = display.GetComponent<PanelGroup>();
    const float strip = def.stripHeight;
    // The strip is 1080 wide with its middle left free. The score's number ends at 190 + 200 =
    // 390, and the level's caption begins at 1080 - 208 - 164 = 708, so the health row has the
    // pixels from 390 to 708. Widening either side takes room from it.
    GameObject& band = ui.Rect(display, {.name = "HUD Strip", .anchor = kBottom, .size = {1080.0f, strip}});
    ui.Label(band, {.name = "Score Caption",
                    .text = "SCORE",
                    .fontSize = def.captionSize,
                    .anchor = {0.0f, 0.5f},
                    .position = {20.0f, 0.0f},
                    .size = {164.0f, strip},
                    .color = kDim,
                    .bold = true,
                    .align = Text::Align::Left});
    out.scoreText = &ui.Label(band, {.name = "Score",
                                     .text = "0",
                                     .fontSize = def.numberSize,
                                     .anchor = {0.0f, 0.5f},
                                     .position = {190.0f, 0.0f},
                                     .size = {200.0f, strip},
                                     .color = kText,
                                     .bold = true,
                                     .align = Text::Align::Left});
    Text& levelCaption = ui.Label(band, {.name = "Level Caption",
                                         .text = "LEVEL",
                                         .fontSize = def.captionSize,
                                         .anchor = {1.0f, 0.5f},
                                         .position = {-208.0f, 0.0f},
                                         .size = {164.0f, strip},
                                         .color = kDim,
                                         .bold = true,
                                         .align = Text::Align::Right});
    Text& level = ui.Label(band, {.name = "Level",
                                  .text = "1",
                                  .fontSize = def.numberSize,
                                  .anchor = {1.0f, 0.5f},
                                  .position = {-20.0f, 0.0f},
                                  .size = {180.0f, strip},
                                  .color = kGold,
                                  .bold = true,
                                  .align = Text::Align::Right});
    // A narrow column with the icon above the number: 44 and 54 pixels fill 98 of the 100 in
    // height. At 8 pixels from the edge and 94 wide, it reaches only 102 pixels into the field.
    GameObject& balance = ui.Rect(display, {.name = "HUD Balance",
                                            .anchor = {0.0f, 1.0f},
                                            .position = {8.0f, -def.underBarrier},
                                            .size = {94.0f, 100.0f}});
    GameObject& cuboid = ui.Rect(balance, {.name = "HUD Cuboid", .anchor = kTop, .size = {44.0f, 44.0f}});
    ui.Picture(cuboid, sprites::kCuboid).raycastTarget = false;
    // The balance appears in three places: here, on the main menu and in the shop. Each adds its
    // label to this list, and a change of the balance has to reach every entry.
    out.cuboidCounts.emplace_back(&ui.Label(balance, {.name = "HUD Cuboids",
                                                      .text = "0",
                                                      .fontSize = def.captionSize,
                                                      .anchor = kBottom,
                                                      .size = {94.0f, 54.0f},
                                                      .color = kGold,
                                                      .bold = true}));
    // The pause control: a disc in the corner beside the widest rows of blocks, in a wider
    // unseen touch area, so a fingertip finds it on the narrowest phone. The area may reach
    // over the blocks: it hides nothing, and a touch up there never steers the puck.
    Ref<GameplayHud> hudRef(&hud);
    const float target = def.pauseTarget;
    // The pivot is in the middle, so moving the area by half its size puts its right edge on the
    // canvas's edge and its top edge at the depth of underBarrier.
    GameObject& pauseArea = ui.Rect(display, {.name = "Pause Button",
                                              .anchor = {1.0f, 1.0f},
                                              .position = {-target * 0.5f, -def.underBarrier - target * 0.5f},
                                              .size = {target, target},
                                              .pivot = kMiddle});
    // A fully clear image that gives the area something for touches to land on. The disc and bars
    // on top of it have their raycast target off, so a press on the visible sign reaches this area
    // as well.
    ui.Fill(pauseArea, {.color = Color::Clear()});
    Button& pause = ui.Pressable(pauseArea, [hudRef] {
        if (hudRef) hudRef->TogglePause();
    });
    // The disc keeps 10 reference pixels from the edge, as close as the wall lets it.
    const float discShift = target * 0.5f - def.pauseDisc * 0.5f - 10.0f;
    // Shifts the disc towards the area's upper right corner. With an area of 150 and a disc of 90,
    // for instance, x moves by 75 - 45 - 10 = 20 and y by 30: the disc's right edge is then 10
    // pixels inside the area, while its top edge meets the area's top.
    GameObject& disc = ui.Rect(pauseArea, {.name = "Pause Disc",
                                           .position = {discShift, target * 0.5f - def.pauseDisc * 0.5f},
                                           .size = {def.pauseDisc, def.pauseDisc},
                                           .pivot = kMiddle});
    ui.Fill(disc, {.color = kCyan, .cornerRadius = def.pauseDisc * 0.5f}).raycastTarget = false;
    // Two bars make the pause sign.
    const float barGap = def.pauseDisc * 0.14f;
    // The bars' middles lie 14% of the disc to either side, and each bar is 17% wide. On a disc of
    // 100 they cover -22.5 to -5.5 and 5.5 to 22.5, which leaves a gap of 11 between them.
    for (float x : {-barGap, barGap}) {
        GameObject& bar = ui.Rect(disc, {.name = "Pause Bar",
                                         .position = {x, 0.0f},
                                         .size = {def.pauseDisc * 0.17f, def.pauseDisc * 0.48f},
                                         .pivot = kMiddle});
        ui.Fill(bar, {.color = kInk, .cornerRadius = 4.0f}).raycastTarget = false;
    }
    out.pauseButton = &pause;

    BuildPickupDisplay(ui, display, out, def);

    // What the stage asks for: a hint under the weak barrier, and the banner of a cleared stage.
    StageNotices& notices = display.AddComponent<StageNotices>();
    // The level's number and caption go to the notices alone, while the score label goes into
    // `out`. Code that changes the level shown in the strip has to do so through StageNotices.
    notices.levelText = &level;
    notices.levelCaptionText = &levelCaption;
    // The two hints are separate screens, so each can be shown by itself or both together.
    GameObject& hint = ui.Screen(display, {.name = "Barrier Hint", .order = 1});
    // The hints hang under the barrier, which stands at a fixed height in the field: they are
    // placed from the canvas's middle, the field's centre line, so on a long phone (whose
    // field shows more above and below) they stay under it rather than over it.
    ui.Label(hint, {.name = "Hint Arrow",
                    .text = "\u25B2",
                    .fontSize = 56.0f,
                    .position = {0.0f, 805.0f},
                    .size = {200.0f, 70.0f},
                    .color = kGold,
                    .bold = true});
    ui.Label(hint, {.name = "Hint Text",
                    .text = "Break the barrier!",
                    .fontSize = 66.0f,
                    .position = {0.0f, 725.0f},
                    .size = {1000.0f, 90.0f},
                    .color = kGold,
                    .bold = true});
    notices.barrierHint = hint.GetComponent<PanelGroup>();
    // The flick hint comes under the barrier's, in the room the cleared blocks left.
    GameObject& flick = ui.Screen(display, {.name = "Flick Hint", .order = 1});
    // Placed so that both hints fit at once: the barrier hint's text is 90 tall round y = 725 and
    // ends at 680, and this card is 190 tall round 565 and begins at 660.
    GameObject& flickCard =
        ui.Rect(flick, {.name = "Flick Card", .position = {0.0f, 565.0f}, .size = {940.0f, 190.0f}});
    ui.Fill(flickCard, {.color = kCard.WithAlpha(0.85f), .cornerRadius = 40.0f}).raycastTarget = false;
    ui.Label(flickCard, {.name = "Flick Hint Text",
                         .text = "Flick the puck up into the ball to hit harder and reach the barrier",
                         .fontSize = 56.0f,
                         .size = {880.0f, 170.0f},
                         .color = kGold,
                         .bold = true});
    notices.flickHint = flick.GetComponent<PanelGroup>();
    // Order 2 puts the banner over the hints. Its card covers y from 110 to 410, so it also stays
    // below the flick card, which ends at 470.
    GameObject& banner = ui.Screen(display, {.name = "Stage Clear Banner", .order = 2});
    GameObject& card = ui.Rect(
        banner, {.name = "Banner Card", .position = {0.0f, 260.0f}, .size = {820.0f, 300.0f}, .pivot = kMiddle});
    ui.Fill(card, {.color = kCard.WithAlpha(0.92f), .cornerRadius = 48.0f}).raycastTarget = false;
    ui.Label(card, {.name = "Banner Title",
                    .text = "Stage clear!",
                    .fontSize = 96.0f,
                    .anchor = kTop,
                    .position = {0.0f, -40.0f},
                    .size = {780.0f, 120.0f},
                    .color = kCyan,
                    .bold = true});
    // Only this line of the banner is handed on, so the level's name can change while the title
    // above it stays as built.
    notices.stageClearLevelText = &ui.Label(card, {.name = "Banner Level",
                                                   .text = "Level 2",
                                                   .fontSize = 72.0f,
                                                   .anchor = kBottom,
                                                   .position = {0.0f, 40.0f},
                                                   .size = {780.0f, 100.0f},
                                                   .color = kGold,
                                                   .bold = true});
    notices.stageClearBanner = banner.GetComponent<PanelGroup>();

    // The pause menu.
    GameObject& menu = ui.Screen({.name = "Pause Menu", .order = kPauseOrder});
    // Keeps the backdrop's own alpha, where the main menu and the tutorial raise it to 1 to hide
    // the field altogether.
    ui.Fill(menu, {.color = kBackdrop});
    hud.pauseMenuPanelSet = menu.GetComponent<PanelGroup>();
    ui.Label(menu, {.name = "Paused Title",
                    .text = "Paused",
                    .fontSize = 120.0f,
                    .position = {0.0f, 420.0f},
                    .size = {900.0f, 170.0f},
                    .color = kCyan,
                    .bold = true});
    Button& resume = ui.PillButton(menu, {.name = "Resume Button",
                                          .text = "Resume",
                                          .fontSize = 84.0f,
                                          .position = {0.0f, 160.0f},
                                          .size = {620.0f, 180.0f},
                                          .color = kCyan,
                                          .onClick = [hudRef] {
                                              // The same call as the pause control in the corner.
                                              // TogglePause works in both directions, so pausing
                                              // and resuming share one path and can't drift apart.
                                              if (hudRef) hudRef->TogglePause();
                                          }});
    Button& quit = ui.PillButton(menu, {.name = "Quit Button",
                                        .text = "Quit game",
                                        .fontSize = 64.0f,
                                        .position = {0.0f, -60.0f},
                                        .size = {520.0f, 140.0f},
                                        .color = kMagenta,
                                        .onClick = [hudRef] {
                                            if (hudRef) hudRef->QuitGame();
                                        }});
    SwitchImages mutes = MuteButtons(ui, menu, {.prefix = "Pause", .position = {0.0f, -280.0f}, .size = 140.0f});
    // Adds this screen's icons to the shared lists. The main menu's pair follows when its builder
    // runs.
    out.muteSFXImages.emplace_back(mutes.sfx);
    out.muteMusicImages.emplace_back(mutes.music);
    out.resumeButton = &resume;
    out.quitButton = &quit;
}

/// A trail that circles the reveal while it is up, half a turn after its twin.
TrailRenderer& OrbitingTrail(SceneContent& content, const ShopDef& def, const std::string& name, float phase,
                             Color color) {
    Scene& scene = content.engine.scene();
    // The centre stands in the world and not on the canvas, with no parent, and carries the
    // orbit's position. The clip only writes offsets on the child, so moving the centre moves the
    // whole circle.
    GameObject& centre = scene.CreateObject(name + " Centre");
    centre.transform().SetPosition(Vector2{0.0f, def.revealHeight});
    GameObject& object = scene.CreateObject(name, &centre.transform());
    TrailRenderer& trail = object.AddComponent<TrailRenderer>();
    trail.startWidth = 0.3f;
    trail.endWidth = 0.0f;
    trail.startColor = color;
    trail.endColor = color.WithAlpha(0.0f);
    // Half of the 1.2-second lap set below. The tail therefore covers about half the circle, and
    // two trails half a turn apart close it into a ring. Changing one of the two times without the
    // other opens a gap or makes the tails overlap.
    trail.time = 0.6f;
    trail.sortingOrder = 40;
    trail.material = content.assets.trailMaterial(sprites::Trail(0));

    // The clip is made here and not fetched from the assets, because its keys depend on this
    // trail's phase and on the radius in `def`. Both trails use the same clip name without a
    // clash, as each has an Animator of its own.
    auto orbit = std::make_shared<AnimationClip>();
    orbit->name = states::kCapsuleOrbit;
    orbit->length = 1.2f;
    orbit->loop = true;
    AnimationTrack x, y;
    x.property = AnimationTrack::Property::OffsetX;
    y.property = AnimationTrack::Property::OffsetY;
    constexpr int kSteps = 24;
    // Runs to kSteps inclusive and so writes 25 keys, 0.05 seconds and 15 degrees apart. The last
    // key repeats the first one's place a full turn later, so the loop closes without a jump. With
    // phase 0, key 6 falls at 0.3 seconds and a quarter turn: x is 0 and y is the radius.
    for (int k = 0; k <= kSteps; ++k) {
        const float t = orbit->length * static_cast<float>(k) / kSteps;
        const float angle = phase + 2.0f * Mathf::PI * static_cast<float>(k) / kSteps;
        x.keys.push_back({t, def.revealOrbitRadius * std::cos(angle)});
        y.keys.push_back({t, def.revealOrbitRadius * std::sin(angle)});
    }
    orbit->tracks = {x, y};
    Animator& animator = object.AddComponent<Animator>();
    // Keeps the orbit at its own pace when the game's time is slowed or stopped.
    animator.useUnscaledTime = true;
    animator.AddState(orbit);
    // The orbit starts when it is built and loops from then on. The caller receives only the
    // trail, so the panel can control how the trail shows but not where it is on the circle.
    animator.Play(states::kCapsuleOrbit);
    return trail;
}

// Builds one outer screen with two screens nested in it: the selection, shown from the start, and
// the reveal, which has the higher order. `menu` holds the outer panel and BallSelectPanel the two
// inner ones, so opening the shop and switching between its views are separate steps.
void BuildShopScreen(SceneContent& content, UiBuilder& ui, MainMenu& menu, MenuObjects& out, const ShopDef& def) {
    GameObject& screen = ui.Screen({.name = "Ball Shop", .order = kShopOrder});
    menu.ballSelectPanel = screen.GetComponent<PanelGroup>();
    BallSelectPanel& panel = screen.AddComponent<BallSelectPanel>();
    // Has to be set before the buy button is built, as the button's label below reads the cost
    // from the panel.
    panel.ballCost = def.ballCost;
    panel.animationLength = def.revealLength;
    panel.allUnlockedColor = kText;
    out.ballSelectPanel = &panel;

    // The selection: header, the grid of ball buttons and the buy button on a full backdrop.
    GameObject& selection = ui.Screen(screen, {.name = "Ball Selection", .shown = true});
    ui.Fill(selection, {.color = kBackdrop.WithAlpha(0.94f)});
    // Not the same panel as menu.ballSelectPanel, despite the name: that one is the whole shop,
    // and this is only the selection inside it. Mixing them up would hide the reveal together with
    // the grid.
    panel.ballSelectPanel = selection.GetComponent<PanelGroup>();
    ui.Label(selection, {.name = "Shop Title",
                         .text = "Ball Shop",
                         .fontSize = 100.0f,
                         .anchor = kTop,
                         .position = {0.0f, -90.0f},
                         .size = {700.0f, 140.0f},
                         .color = kGold,
                         .bold = true});
    out.shopBackButton = &ui.PillButton(selection, {.name = "Shop Back",
                                                    .text = "Back",
                                                    .fontSize = 50.0f,
                                                    .anchor = {0.0f, 1.0f},
                                                    .position = {150.0f, -90.0f},
                                                    .size = {240.0f, kFingerSide},
                                                    .color = kGreyButton,
                                                    .labelColor = kText,
                                                    .onClick = [] {
                                                        if (MainMenu* m = Menu()) {
                                                            // The reverse of the main menu's shop button: the
                                                            // shop goes away and the menu it replaced comes
                                                            // back.
                                                            m->ToggleBallSelect(false);
                                                            m->ToggleMainMenuPanel(true);
                                                        }
                                                    }});
    out.cuboidCounts.emplace_back(&ui.CuboidCount(
        selection, {.name = "Shop Cuboids", .anchor = {0.0f, 1.0f}, .position = {60.0f, -260.0f}, .height = 80.0f}));
    GameObject& worn = ui.Rect(
        selection,
        {.name = "Shop Worn Ball", .anchor = {1.0f, 1.0f}, .position = {-60.0f, -250.0f}, .size = {100.0f, 100.0f}});
    Image& wornImage = ui.Picture(worn, sprites::Ball(0).c_str());
    wornImage.raycastTarget = false;
    // Second and last of the ball images, after the main menu's. BuildMenus copies the list only
    // after this builder has run.
    out.ballImages.emplace_back(&wornImage);
    ui.Label(selection, {.name = "Worn Caption",
                         .text = "Wearing",
                         .fontSize = 40.0f,
                         .anchor = {1.0f, 1.0f},
                         .position = {-180.0f, -275.0f},
                         .size = {260.0f, 60.0f},
                         .color = kDim,
                         .align = Text::Align::Right});

    // One button per ball look, row by row from the top left.
    const float cell = def.cell;
    const Vector2 button{def.button, def.button};
    // Integer division rounded up: 20 looks in 6 columns, for instance, give (20 + 5) / 6 = 4 rows
    // with 2 balls in the last. The column count is a divisor here and in the loop, so it has to
    // be at least 1.
    const int rows = (kBallLookCount + def.columns - 1) / def.columns;  // the last row may stand part empty
    GameObject& grid =
        ui.Rect(selection, {.name = "Ball Grid",
                            .position = {0.0f, 40.0f},
                            .size = {cell * static_cast<float>(def.columns), cell * static_cast<float>(rows)},
                            .pivot = kMiddle});
    for (int i = 0; i < kBallLookCount; ++i) {
        const int column = i % def.columns;
        const int row = i / def.columns;
        // The middle of the cell, measured from the grid's top left corner, which is why half a
        // cell is added and y is negative. With 5 columns and a cell of 100, for instance, button
        // 7 is in column 2 of row 1 and stands at (250, -150).
        const Vector2 place{cell * (static_cast<float>(column) + 0.5f), -cell * (static_cast<float>(row) + 0.5f)};
        // A locked slot under every button, so the grid reads as a grid while balls are missing.
        GameObject& slot = ui.Rect(
            grid, {.name = "Locked Slot", .anchor = {0.0f, 1.0f}, .position = place, .size = button, .pivot = kMiddle});
        // The slot has the same place and size as the button and no handler. It lets touches
        // through, so it serves only as the ground that is seen where a ball's button isn't.
        ui.Fill(slot, {.color = kLockedSlot, .cornerRadius = 24.0f}).raycastTarget = false;
        ui.Label(slot,
                 {.name = "Locked Mark", .text = "?", .fontSize = 52.0f, .size = button, .color = kDim, .bold = true});
        GameObject& object = ui.Rect(grid, {.name = "Ball Button " + std::to_string(i),
                                            .anchor = {0.0f, 1.0f},
                                            .position = place,
                                            .size = button,
                                            .pivot = kMiddle});
        // Button and slot occupy the same square, so the order has to say which is in front.
        // Without it a "?" could show over a ball that is already owned.
        object.GetComponent<UiRect>()->sortingOrder = 1;
        Image& backing = ui.Fill(object, {.color = kBallNormal, .cornerRadius = 24.0f});
        BallButton& ballButton = object.AddComponent<BallButton>();
        ballButton.buttonSprite = &backing;
        ballButton.normalColor = kBallNormal;
        ballButton.equipedColor = kBallEquipped;
        // The same index picks the sprite below, so the picture on a button and the look it puts
        // on stay matched only while both use `i`.
        ballButton.ballIndex = i;
        // A new Ref for each button, captured by value. A capture by reference would point at a
        // variable that ends with this pass of the loop, long before the first press.
        Ref<BallButton> which(&ballButton);
        ui.Pressable(object, [which] {
            if (which) which->SetBall();
        });
        GameObject& ball =
            ui.Rect(object, {.name = "Ball", .size = {def.button * 0.7f, def.button * 0.7f}, .pivot = kMiddle});
        const std::string spriteName = sprites::Ball(i);
        Image& look = ui.Picture(ball, spriteName.c_str());
        look.raycastTarget = false;
    }

    // The buy button: its first text is the label the shop rewrites when all is owned.
    Ref<BallSelectPanel> shop(&panel);
    GameObject& buy = ui.Rect(
        selection, {.name = "Buy Button", .anchor = kBottom, .position = {0.0f, 150.0f}, .size = {640.0f, 170.0f}});
    ui.Fill(buy, {.color = kGold, .cornerRadius = 85.0f});
    Button& buyButton = ui.Pressable(buy, [shop] {
        if (shop) shop->PurchaseBall();
    });
    ui.Label(buy, {.name = "Buy Label",
                   .text = "Buy a ball: " + std::to_string(panel.ballCost),
                   .fontSize = 54.0f,
                   .position = {-36.0f, 0.0f},
                   .size = {540.0f, 170.0f},
                   .color = kInk,
                   .bold = true});
    GameObject& price = ui.Rect(
        buy, {.name = "Buy Cuboid", .anchor = {1.0f, 0.5f}, .position = {-30.0f, 0.0f}, .size = {60.0f, 60.0f}});
    ui.Picture(price, sprites::kCuboid).raycastTarget = false;
    // The button goes to the panel here and to `out` on the next line, from where BuildMenus makes
    // it the shop's main control for keys and pads.
    panel.purchaseBallButton = &buyButton;
    out.buyButton = &buyButton;
    ui.Label(selection, {.name = "Shop Hint",
                         .text = "Tap a ball you own to wear it",
                         .fontSize = 42.0f,
                         .anchor = kBottom,
                         .position = {0.0f, 350.0f},
                         .size = {900.0f, 70.0f},
                         .color = kDim});

    // The reveal: the new ball pops up between two orbiting trails.
    GameObject& reveal = ui.Screen(screen, {.name = "Ball Reveal", .order = 1});
    ui.Fill(reveal, {.color = kBackdrop.WithAlpha(0.3f)});
    // The trails orbit in the field behind the canvas: only a round window round them stays
    // clear, so the puck and the launchers stay out of the picture.
    GameObject& spotlight = ui.Rect(reveal, {.name = "Reveal Spotlight"});
    // Stretched over its parent, so it covers the canvas whatever the screen's shape and needs no
    // size of its own.
    spotlight.GetComponent<UiRect>()->stretch = true;
    Image& ground = ui.Picture(spotlight, sprites::kUiSpotlight, kBackdrop.WithAlpha(1.0f));
    ground.preserveAspect = false;  // it stretches with the canvas on tall screens
    ground.raycastTarget = false;
    panel.purchaseBallPanel = reveal.GetComponent<PanelGroup>();
    ui.Label(reveal, {.name = "Reveal Title",
                      .text = "New ball!",
                      .fontSize = 110.0f,
                      .position = {0.0f, 520.0f},
                      .size = {900.0f, 160.0f},
                      .color = kGold,
                      .bold = true});
    GameObject& unlocked = ui.Rect(
        reveal, {.name = "Unlocked Ball", .position = {0.0f, 160.0f}, .size = {300.0f, 300.0f}, .pivot = kMiddle});
    // The picture starts as ball 0, and the panel keeps the pointer so that the ball just bought
    // can be put in its place.
    panel.ballUnlockedImage = &ui.Picture(unlocked, sprites::Ball(0).c_str());
    panel.ballUnlockedImage->raycastTarget = false;
    Animator& pop = unlocked.AddComponent<Animator>();
    // Registers the pop-up clip without starting it. The panel gets the animator on the next line,
    // as the clip has to run anew for each purchase.
    pop.AddState(content.assets.animation(states::kBallPurchased));
    panel.purchaseBallAnimator = &pop;
    out.collectButton = &ui.PillButton(reveal, {.name = "Collect Button",
                                                .text = "Collect",
                                                .fontSize = 76.0f,
                                                .position = {0.0f, -360.0f},
                                                .size = {560.0f, 170.0f},
                                                .color = kCyan,
                                                .onClick = [shop] {
                                                    if (shop) shop->CollectBall();
                                                }});
    // Phases of 0 and PI start the trails on opposite sides of the circle, A at its right and B at
    // its left. Both clips have the same length and begin together, so the trails stay half a turn
    // apart.
    panel.ballCapsuleTrails.emplace_back(&OrbitingTrail(content, def, "Capsule Trail A", 0.0f, kCyan));
    panel.ballCapsuleTrails.emplace_back(&OrbitingTrail(content, def, "Capsule Trail B", Mathf::PI, kMagenta));

    GameObject& sounds = ui.scene().CreateObject("Shop Sounds", &screen.transform());
    panel.unlockSound2 = &Sound(content, sounds, "Unlock Sound 2", game::sounds::kPurchase);
    panel.unlockSound = &Sound(content, sounds, "Unlock Sound", "sfx/pickup/shift");
}

/// The ring the keys and pads move over the controls, over every screen.
FocusRing& BuildFocusRing(UiBuilder& ui, GameObject& menus) {
    // The ring's pictures have a screen of their own above all the others, while the FocusRing
    // behaviour goes on the shared "Menus" object, so hiding the pictures doesn't touch the object
    // the behaviour is on.
    GameObject& screen = ui.Screen({.name = "Focus Ring", .order = kFocusRingOrder});
    // Anchor and pivot are both the lower left corner, so the frame's position and size describe a
    // rectangle measured directly from the canvas's corner.
    GameObject& ringObject =
        ui.Rect(screen, {.name = "Focus Ring Frame", .anchor = {0.0f, 0.0f}, .pivot = Vector2{0.0f, 0.0f}});
    FocusRing& ring = menus.AddComponent<FocusRing>();
    ring.ringGroup = screen.GetComponent<PanelGroup>();
    ring.ring = ringObject.GetComponent<UiRect>();
    // Top, bottom, left and right, each from its own corner of the frame.
    const Vector2 corners[4] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    const char* names[4] = {"Focus Ring Top", "Focus Ring Bottom", "Focus Ring Left", "Focus Ring Right"};
    // Corners, names and ring.edges share one index, in the order top, bottom, left, right.
    // Changing the order in one of them means changing it in all three.
    for (size_t i = 0; i < 4; ++i) {
        // Giving the edge the same anchor and pivot keeps it fixed to its corner while it grows:
        // the top and bottom edges extend to the right from the left side, and the left and right
        // edges extend upwards from the bottom. No size is set here.
        GameObject& edge = ui.Rect(ringObject, {.name = names[i], .anchor = corners[i], .pivot = corners[i]});
        // The ring lies over the control it marks, so it has to let touches through to it. The
        // rounding is taken from the thickness at this moment, and a thickness changed later would
        // keep the old corners.
        ui.Fill(edge, {.color = kFocus, .cornerRadius = ring.thickness * 0.5f}).raycastTarget = false;
        ring.edges[i] = edge.GetComponent<UiRect>();
    }
    return ring;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

MenuObjects BuildMenus(SceneContent& content, const MenuDef& def) {
    Engine& engine = content.engine;
    Scene& scene = engine.scene();
    MenuObjects out;
    UiBuilder ui(content);

    // The behaviours behind the screens.
    GameObject& menus = scene.CreateObject("Menus");
    // The behaviours come before the screens because the builders write panels and labels straight
    // into them. Their links are filled only when the last builder has run.
    MainMenu& menu = menus.AddComponent<MainMenu>();
    GameplayHud& hud = menus.AddComponent<GameplayHud>();
    hud.audioMixer = &engine.audio().mixer();
    out.mainMenu = &menu;
    out.gameplayHud = &hud;

    // Slow motion, the music and the adverts, which the screens' controls reach.
    const AudioFxObjects audioFx = BuildAudioFx(content, hud);
    // audioFx holds references to objects in the scene, so these links stay good after the local
    // struct is gone. This step also has to come before the main menu, whose advert button needs
    // the player.
    out.timeManager = &audioFx.timeManager;
    out.audioManager = &audioFx.music;
    out.adPlayer = &audioFx.adPlayer;

    out.buttonClickSound = &Sound(content, menus, "Button Click", sounds::kClick);
    out.gameOverSounds.emplace_back(&Sound(content, menus, "Game Over Sound", sounds::kGameOver));

    // The screens, from the bottom of the draw order up.
    BuildHudScreens(ui, hud, out, def.hud);
    BuildMainMenuScreen(ui, menu, out, audioFx.adPlayer);
    BuildGameOverScreen(content, ui, menu, out);
    BuildShopScreen(content, ui, menu, out, def.shop);
    // The tutorial's Next button isn't part of `out`. It is kept in a local until the key wiring
    // below needs it.
    Button& tutorialNext = BuildTutorialScreen(ui, menu, out, def.keysCard);
    // The option screens are attached to the main menu's object, so they can be built only after
    // it. Without that panel out.options keeps its default value, and the test before the back
    // buttons further down allows for that.
    if (menu.mainMenuPanel) out.options = BuildOptionScreens(ui, menu, menu.mainMenuPanel->gameObject(), def.options);
    // Copied only now that both the main menu and the shop have added their image. A copy made
    // earlier would lack the shop's worn ball, which would then keep its first look.
    // BuildShopScreen must have set out.ballSelectPanel by this point.
    out.ballSelectPanel->ballImages = out.ballImages;

    // The pictures that the icons gathered in the mute lists switch between. They are fetched by
    // name, so the assets have to be registered before the menus are built, as BuildMainScene
    // does.
    out.mutedSFXSprite = content.assets.sprite(sprites::kUiSfxOff);
    out.unmutedSFXSprite = content.assets.sprite(sprites::kUiSfxOn);
    out.mutedMusicSprite = content.assets.sprite(sprites::kUiMusicOff);
    out.unmutedMusicSprite = content.assets.sprite(sprites::kUiMusicOn);

    FocusRing& ring = BuildFocusRing(ui, menus);

    MenuKeys& keys = menus.AddComponent<MenuKeys>();
    keys.focusRing = &ring;
    keys.playAgainButton = out.playAgainButton;
    keys.mainMenuButton = out.mainMenuButton;
    keys.mainMenu = &menu;
    keys.gameplayHud = &hud;
    keys.playButton = out.playButton;
    // The entries run from the panels in front to those behind: the reveal comes before the shop
    // that contains it, and the tutorial before the main menu it covers. Both panels of such a
    // pair can be open at once, so a new panel belongs ahead of the one it opens over.
    keys.mainButtons = {
        {out.ballSelectPanel->purchaseBallPanel, out.collectButton},
        {menu.tutorialPanel, &tutorialNext},
        {menu.ballSelectPanel, out.buyButton},
        {hud.pauseMenuPanelSet, out.resumeButton},
        {menu.gameOverPanel, out.playAgainButton},
        {menu.mainMenuPanel, out.playButton},
    };
    // The focus ring gets its starting controls from the same table, so the control that the main
    // key presses and the one the ring starts on agree. The pairs are copied here, so entries
    // added to the table afterwards wouldn't reach the ring.
    for (const MenuKeys::MainButton& entry : keys.mainButtons)
        ring.startingControls.push_back({entry.panel, entry.button});
    keys.tutorialCloseButton = out.tutorialCloseButton;
    keys.shopBackButton = out.shopBackButton;
    keys.collectButton = out.collectButton;
    keys.ballSelectPanel = out.ballSelectPanel;
    // Both option menus have to exist, as their panels are read through these links. If either is
    // missing the table is left alone, and going back from those screens gets no button here.
    if (out.options.statsMenu && out.options.settingsMenu)
        keys.backButtons = {{out.options.statsMenu->statsPanel, out.options.statsBackButton},
                            {out.options.settingsMenu->settingsPanel, out.options.settingsBackButton}};

    // A first launch, with no record stored yet, opens on the tutorial.
    menu.showTutorialAtStart =
        SaveManager::StoredText(engine.prefs(), kSaveKey).kind == engine::PreferenceRead::Kind::Missing;
    out.menuKeys = &keys;
    // Returned by value, but it holds links and not the objects themselves: the screens and
    // behaviours belong to the scene.
    return out;
}

// Assigns through the MenuLinks base, so only the links declared there are copied. What
// MenuObjects adds beyond them stays behind, and the controller's other members are untouched. The
// assignment replaces all of those links at once, so any link set by hand has to come after it.
// BuildMainScene calls this before EndBuild, and the creation hooks therefore find the links in
// place.
void WireMenus(const MenuObjects& menus, GameManager& controller) { static_cast<MenuLinks&>(controller) = menus; }

}  // namespace game
