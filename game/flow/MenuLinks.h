#pragma once
/// What the game controller takes from the menus: the screens and the objects behind them that
/// it calls, and the texts, images, sprites and sounds its counters and menu switches write
/// to. The menu builder fills one and the controller is one, so handing them over is a single
/// copy that cannot leave a field behind.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

namespace game {

class AdPlayer;
class AudioManager;
class GameplayHud;
class MainMenu;
class TimeManager;

struct MenuLinks {
    // The screens and what stands behind them.
    engine::Ref<MainMenu> mainMenu;
    engine::Ref<GameplayHud> gameplayHud;
    engine::Ref<AudioManager> audioManager;  // the layered music
    engine::Ref<TimeManager> timeManager;    // slow motion, for powerup 4
    engine::Ref<AdPlayer> adPlayer;

    // What the counters write to.
    engine::Ref<engine::Text> scoreText;  // in-game score
    std::vector<engine::Ref<engine::Text>> cuboidCounts;

    // What the menu switches write to and play.
    engine::Ref<engine::Text> highscore;           // beside the mode button
    engine::Ref<engine::Text> devButtonText;       // starting-level button, shows selectedLevel
    engine::Ref<engine::Text> gamemodeButtonText;  // "Classic" or "Survival"
    std::vector<engine::Ref<engine::Image>> muteSFXImages;
    std::vector<engine::Ref<engine::Image>> muteMusicImages;
    engine::Sprite mutedSFXSprite;
    engine::Sprite unmutedSFXSprite;
    engine::Sprite mutedMusicSprite;
    engine::Sprite unmutedMusicSprite;
    engine::Ref<engine::AudioSource> buttonClickSound;

    // Played together at every game end.
    std::vector<engine::Ref<engine::AudioSource>> gameOverSounds;
};

}  // namespace game
